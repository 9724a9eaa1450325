# The page's hosted copy (hosted_copy.js): a folder to publish on a web
# server, from which a phone installs the page and uses it offline.

# Its name: the window's title, and under an installed icon the program's
# own name, which the title holds in 「」.
# (By bytes: CMake's regular expressions know no UTF-8.)
string(FIND "${DECAY_TITLE}" "「" decay_name_open)
string(FIND "${DECAY_TITLE}" "」" decay_name_close)
string(LENGTH "「" decay_quote_bytes)
math(EXPR decay_name_start "${decay_name_open} + ${decay_quote_bytes}")
math(EXPR decay_name_bytes "${decay_name_close} - ${decay_name_start}")
set(decay_short_name "")
if(decay_name_open GREATER_EQUAL 0 AND decay_name_bytes GREATER 0)
  string(SUBSTRING "${DECAY_TITLE}" ${decay_name_start} ${decay_name_bytes} decay_short_name)
endif()
set(DECAY_SHORT_NAME "${decay_short_name}" CACHE INTERNAL "The page's name under an installed icon")
if(NOT DECAY_SHORT_NAME)
  message(FATAL_ERROR "The title '${DECAY_TITLE}' holds no name in 「」 for the hosted copy")
endif()
# The release the worker's cache is named by: debian/changelog's newest entry.
file(STRINGS ${PROJECT_SOURCE_DIR}/debian/changelog decay_changelog_top LIMIT_COUNT 1)
string(REGEX REPLACE "^decay-calc \\(([^)]+)\\).*" "\\1" decay_release "${decay_changelog_top}")
set(DECAY_RELEASE "${decay_release}" CACHE INTERNAL "The release, debian/changelog's newest")
if(DECAY_RELEASE STREQUAL decay_changelog_top)
  message(FATAL_ERROR "debian/changelog: no 'decay-calc (VERSION)' on its first line")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/debian/changelog)
find_program(DECAY_ICON_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH
  DOC "The python3 that draws the hosted copy's icons")
if(NOT DECAY_ICON_PYTHON)
  message(FATAL_ERROR "The hosted copy's icons need python3 (scripts/install-deps.sh web)")
endif()

# The page the copies are made from, before its policy.
set(DECAY_HOSTED_FROM ${DECAY_WEB_UNSEALED_PAGE} CACHE INTERNAL "The hosted copy's page")

# decay_add_hosted_copy(TARGET DIR RELEASE): the hosted copy of the page in
# DIR, its worker's cache named by RELEASE, with the icons of the manifest
# drawn by scripts/make-icons.py (the sizes Android asks for).
function(decay_add_hosted_copy target dir release)
  set(icons)
  set(draw)
  foreach(size 192 512)
    list(APPEND icons ${dir}/icon-${size}.png)
    list(APPEND draw COMMAND ${DECAY_ICON_PYTHON} -B ${PROJECT_SOURCE_DIR}/scripts/make-icons.py
                     --png ${size} ${dir}/icon-${size}.png)
  endforeach()
  set(files ${dir}/index.html ${dir}/manifest.webmanifest ${dir}/service-worker.js)
  add_custom_command(OUTPUT ${files} ${icons}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${dir}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    ${draw}
    COMMAND ${DECAY_NODE} ${DECAY_WEB_DIR}/hosted_copy.js ${DECAY_HOSTED_FROM}
            ${DECAY_WEB_DIR}/register_worker.js ${DECAY_WEB_DIR}/service_worker.js
            "${DECAY_TITLE}" "${DECAY_SHORT_NAME}" ${release} ${dir} ${icons}
    DEPENDS ${DECAY_HOSTED_FROM} ${DECAY_WEB_DIR}/hosted_copy.js
            ${DECAY_WEB_DIR}/add_content_security_policy.js ${DECAY_WEB_DIR}/register_worker.js
            ${DECAY_WEB_DIR}/service_worker.js ${PROJECT_SOURCE_DIR}/scripts/make-icons.py
    COMMENT "Writing the hosted copy in ${dir}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${files} ${icons})
  add_dependencies(${target} web_page)
endfunction()

set(DECAY_HOSTED_DIR ${CMAKE_BINARY_DIR}/web CACHE INTERNAL "The page's hosted copy")
decay_add_hosted_copy(web_hosted ${DECAY_HOSTED_DIR} ${DECAY_RELEASE})
