# The compiler's and linker's hardening, as Debian's packages are built
# (dpkg-buildflags with hardening=+all): a stack protector with stack-clash
# and control-flow protection, fortified C library calls, a position-
# independent executable, and read-only relocations bound at start. Each
# compiler flag is taken where the compiler has it. None of them changes a
# floating-point step.
#
# Off in the sanitizer and fuzz builds, whose instrumentation does the checking
# (and whose interceptors the fortified calls would bypass), and where
# DECAY_HARDENING is OFF: the Debian package takes the same flags from
# dpkg-buildflags instead.
option(DECAY_HARDENING "Build with the stack protector, fortified calls, PIE, relro and bindnow" ON)
# WebAssembly has none of them: its stack and its code are out of the
# program's reach by design.
if(NOT DECAY_HARDENING OR DECAY_SANITIZE OR DECAY_BUILD_FUZZ OR EMSCRIPTEN)
  return()
endif()

if(WIN32)
  # mingw-w64 takes its stack protector and fortified calls from GCC's libssp,
  # which seeds the canary through advapi32.dll's CryptGenRandom: a DLL the
  # program does not otherwise import. The Windows program has Windows' own
  # protections instead, which binutils sets by default and which are asked
  # for here all the same: address-space randomisation, high-entropy, and a
  # stack and heap that never execute.
  add_link_options(LINKER:--dynamicbase LINKER:--high-entropy-va LINKER:--nxcompat)
  return()
endif()

include(CheckCXXCompilerFlag)
foreach(flag -fstack-protector-strong -fstack-clash-protection -fcf-protection)
  string(MAKE_C_IDENTIFIER "decay_has${flag}" has_flag)
  check_cxx_compiler_flag(${flag} ${has_flag})
  if(${has_flag})
    add_compile_options(${flag})
  endif()
endforeach()

# The checks need the sizes that only the optimiser works out: optimised
# builds only. Any level the compiler defines by itself gives way to this one.
add_compile_options("$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")

include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
add_link_options(LINKER:-z,relro LINKER:-z,now)
