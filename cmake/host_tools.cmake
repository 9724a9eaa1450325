# The host programs of a cross build (Windows, the web page), made by a native
# build of this same source in DECAY_HOST_TOOLS_DIR, with the host's compiler
# and the same warnings and floating-point flags as any native build:
#   host::form1_export    the description for scripts and page builds
#   host::form1_page      the web page's HTML and CSS (for the web front end)
#   host::map_timer       the start-up timer of the benchmarks (with benchmarks)
#   host::slowdown_probe  the emulator's slowdown, measured against it (a
#                         Linux cross build's tests)
# Native builds define the same names as aliases of their own targets.
include(ExternalProject)

find_program(DECAY_HOST_CXX NAMES g++ c++ REQUIRED NO_CMAKE_FIND_ROOT_PATH)
set(DECAY_HOST_TOOLS_DIR ${CMAKE_BINARY_DIR}/host-tools CACHE PATH
    "Where the native build of the host programs goes")

set(decay_host_tools window/form1_export)
if(DECAY_IS_WEB)
  list(APPEND decay_host_tools window/web/form1_page)
endif()
if(DECAY_BUILD_BENCH)
  list(APPEND decay_host_tools bench/map_timer)
endif()
if(BUILD_TESTING AND DECAY_RUNS_ON_LINUX)
  list(APPEND decay_host_tools tests/lib/slowdown_probe)
endif()
set(decay_host_targets)
set(decay_host_files)
foreach(tool IN LISTS decay_host_tools)
  get_filename_component(name ${tool} NAME)
  list(APPEND decay_host_targets ${name})
  list(APPEND decay_host_files ${DECAY_HOST_TOOLS_DIR}/${tool})
endforeach()

# The build machine's flags, by the names dpkg-buildflags and autoconf give
# them: CXXFLAGS and LDFLAGS are the cross compiler's, which the host's may
# reject (Debian 13's arm64 flags hold -mbranch-protection=standard).
string(STRIP "$ENV{CPPFLAGS_FOR_BUILD} $ENV{CXXFLAGS_FOR_BUILD}" decay_host_cxx_flags)
set(decay_host_ld_flags "$ENV{LDFLAGS_FOR_BUILD}")

ExternalProject_Add(host_tools
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${DECAY_HOST_TOOLS_DIR}
  CMAKE_ARGS
    -DCMAKE_CXX_COMPILER=${DECAY_HOST_CXX}
    "-DCMAKE_CXX_FLAGS=${decay_host_cxx_flags}"
    "-DCMAKE_EXE_LINKER_FLAGS=${decay_host_ld_flags}"
    -DCMAKE_BUILD_TYPE=Release
    -DDECAY_FRONT_END=none
    -DDECAY_WERROR=${DECAY_WERROR}
    -DBUILD_TESTING=${BUILD_TESTING}
    -DDECAY_BUILD_BENCH=${DECAY_BUILD_BENCH}
  BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target ${decay_host_targets}
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${decay_host_files}
  INSTALL_COMMAND ""
  USES_TERMINAL_BUILD ON)

foreach(tool IN LISTS decay_host_tools)
  get_filename_component(name ${tool} NAME)
  add_executable(host::${name} IMPORTED GLOBAL)
  set_target_properties(host::${name} PROPERTIES IMPORTED_LOCATION ${DECAY_HOST_TOOLS_DIR}/${tool})
  add_dependencies(host::${name} host_tools)
endforeach()
