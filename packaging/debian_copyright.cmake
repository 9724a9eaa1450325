# The Debian package's copyright file, in Debian's machine-readable format,
# made from LICENSE so that the two cannot drift apart. The MIT licence's
# text is the one Debian's format calls Expat.

file(READ ${PROJECT_SOURCE_DIR}/LICENSE license)
if(NOT license MATCHES "Copyright \\(c\\) ([^\n]+)\n\n(.+)$")
  message(FATAL_ERROR "LICENSE has no line \"Copyright (c) ...\" followed by the licence")
endif()
set(DECAY_COPYRIGHT_HOLDER "${CMAKE_MATCH_1}")
string(REGEX REPLACE "\n+$" "" licence_text "${CMAKE_MATCH_2}")
# A field's continuation lines start with a space; an empty line is " .".
string(REPLACE "\n\n" "\n.\n" licence_text "${licence_text}")
string(REPLACE "\n" "\n " licence_text " ${licence_text}")
set(DECAY_LICENCE_TEXT "${licence_text}")

set(DECAY_COPYRIGHT_SOURCE "")
if(NOT DECAY_HOMEPAGE_URL STREQUAL "")
  set(DECAY_COPYRIGHT_SOURCE "\nSource: ${DECAY_HOMEPAGE_URL}")
endif()
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/copyright.in copyright @ONLY)
