# DECAY_METAINFO_ADDRESSES: the metainfo's home page and screenshot elements,
# each only where its address is set, with the address escaped for XML; and
# DECAY_PUBLISHER_XML, the developer's name escaped likewise.

function(decay_xml_escape text out)
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

decay_xml_escape("${DECAY_PUBLISHER}" DECAY_PUBLISHER_XML)

set(DECAY_METAINFO_ADDRESSES "")
if(NOT DECAY_HOMEPAGE_URL STREQUAL "")
  decay_xml_escape("${DECAY_HOMEPAGE_URL}" homepage)
  string(APPEND DECAY_METAINFO_ADDRESSES "  <url type=\"homepage\">${homepage}</url>\n")
endif()
if(NOT DECAY_SCREENSHOT_URL STREQUAL "")
  decay_xml_escape("${DECAY_SCREENSHOT_URL}" screenshot)
  string(APPEND DECAY_METAINFO_ADDRESSES
    "  <screenshots>\n"
    "    <screenshot type=\"default\">\n"
    "      <caption>The window with its three fields and two buttons</caption>\n"
    "      <caption xml:lang=\"ja\">三つの欄と二つのボタンのある画面</caption>\n"
    "      <image>${screenshot}</image>\n"
    "    </screenshot>\n"
    "  </screenshots>\n")
endif()
