# What this build makes and where its programs run, decided here once from
# the toolchain and DECAY_FRONT_END; every other build file asks these:
#   DECAY_FRONT_END        the window's front end, and with it the program:
#                          qt (Linux), win32 (the Windows program, cross-built
#                          with mingw-w64), web (the page, built with
#                          emscripten) or none (the calculator and its tests)
#   DECAY_HAS_QT           the Qt window and the Linux program (window/qt)
#   DECAY_HAS_WIN32        the Win32 window and the Windows program (window/win32)
#   DECAY_IS_WEB           the web page (window/web)
#   DECAY_RUNS_ON_HOST     its programs run on the build machine: it makes the
#                          host programs itself, and its tests run as they are
#   DECAY_RUNS_UNDER_WINE  cross-built for Windows: its tests run under Wine
#                          (cmake/wine.cmake)
#   DECAY_RUNS_UNDER_NODE  built with emscripten: its tests run under node
#   DECAY_RUNS_ON_LINUX    its programs run on Linux: here, or through an
#                          emulator where cross-built (Debian's arm64 build)
# A cross build takes its host programs from a native build of its own
# (cmake/host_tools.cmake).

if(WIN32)
  set(decay_default_front_end win32)
elseif(EMSCRIPTEN)
  set(decay_default_front_end web)
else()
  set(decay_default_front_end qt)
endif()
set(DECAY_FRONT_END ${decay_default_front_end} CACHE STRING "The window's front end")
set(decay_front_ends qt win32 web none)
set_property(CACHE DECAY_FRONT_END PROPERTY STRINGS ${decay_front_ends})
if(NOT DECAY_FRONT_END IN_LIST decay_front_ends)
  message(FATAL_ERROR "DECAY_FRONT_END is '${DECAY_FRONT_END}': one of ${decay_front_ends}")
endif()
# Each front end but none builds for one platform only.
if(NOT DECAY_FRONT_END STREQUAL "none" AND NOT DECAY_FRONT_END STREQUAL decay_default_front_end)
  message(FATAL_ERROR "DECAY_FRONT_END is '${DECAY_FRONT_END}', which this toolchain cannot "
                      "build: '${decay_default_front_end}' or 'none'")
endif()

# decay_decide(VARIABLE CONDITION...): VARIABLE is ON where CONDITION holds,
# OFF elsewhere.
macro(decay_decide variable)
  if(${ARGN})
    set(${variable} ON)
  else()
    set(${variable} OFF)
  endif()
endmacro()

decay_decide(DECAY_HAS_QT DECAY_FRONT_END STREQUAL "qt")
decay_decide(DECAY_HAS_WIN32 DECAY_FRONT_END STREQUAL "win32")
decay_decide(DECAY_IS_WEB DECAY_FRONT_END STREQUAL "web")
decay_decide(DECAY_RUNS_ON_HOST NOT CMAKE_CROSSCOMPILING)
decay_decide(DECAY_RUNS_UNDER_WINE CMAKE_CROSSCOMPILING AND WIN32)
decay_decide(DECAY_RUNS_UNDER_NODE EMSCRIPTEN)
decay_decide(DECAY_RUNS_ON_LINUX NOT WIN32 AND NOT EMSCRIPTEN)
