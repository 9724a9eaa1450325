# The title CMake read out of form1_layout.h (for the desktop entry, the
# version resource and the installer) against the one the program is built
# with, as form1_export prints it.
# Usage: cmake -DEXPORT=form1_export -DTITLE_FILE=title.txt -P check_title.cmake
file(READ ${TITLE_FILE} title)
execute_process(COMMAND ${EXPORT} json OUTPUT_VARIABLE json RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "form1_export json failed: ${status}")
endif()
string(JSON exported GET "${json}" title)
if(NOT exported STREQUAL title)
  message(FATAL_ERROR "CMake read the title '${title}', the program has '${exported}'")
endif()
message(STATUS "title: ${exported}")
