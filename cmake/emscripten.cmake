# Building the web page, and running its tests under node, with Debian's
# emscripten:
#   cmake -S . -B build-web -DCMAKE_TOOLCHAIN_FILE=cmake/emscripten.cmake
# Debian's emscripten cache is prebuilt and read-only: no EM_CACHE is needed.
set(DECAY_EMSCRIPTEN_ROOT /usr/share/emscripten CACHE PATH "Where emscripten is installed")

# Programs and tests run under node. emscripten 3.1.6's output would load its
# module through node's fetch, which reads no file path: node runs without it.
find_program(DECAY_NODE NAMES node nodejs REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${DECAY_NODE};--no-experimental-fetch)

include(${DECAY_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake)

# em++ runs JavaScript tools at link time, from Debian's node modules.
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)

# calc/ reports a failure by throwing: WebAssembly's own exceptions, caught
# in the module (em++'s default would abort on the first throw).
set(CMAKE_CXX_FLAGS_INIT -fwasm-exceptions)
# emscripten 3.1.6 (Debian 12) ships libc++ 13, which lacks std::bit_cast.
if(EMSCRIPTEN_VERSION VERSION_LESS 3.1.7)
  string(APPEND CMAKE_CXX_FLAGS_INIT " -include ${CMAKE_CURRENT_LIST_DIR}/emscripten_bit_cast.h")
endif()
# Texts of any length are handed over on the heap, which grows as needed.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fwasm-exceptions -sALLOW_MEMORY_GROWTH=1")
