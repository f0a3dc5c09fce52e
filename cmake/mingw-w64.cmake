# Cross build for 64-bit Windows with Debian's mingw-w64 (posix threads).
# TARSENIO_MINGW_PREFIX names the folder of the cross-built libraries
# (scripts/windows-deps.sh); it is searched before the compiler's own root.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(TARSENIO_MINGW_TRIPLET x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${TARSENIO_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TARSENIO_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${TARSENIO_MINGW_TRIPLET}-windres)

# Toolchain files run again for every try_compile; hand the prefix on.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TARSENIO_MINGW_PREFIX)
if(NOT TARSENIO_MINGW_PREFIX AND DEFINED ENV{TARSENIO_MINGW_PREFIX})
  set(TARSENIO_MINGW_PREFIX $ENV{TARSENIO_MINGW_PREFIX})
endif()
set(CMAKE_FIND_ROOT_PATH ${TARSENIO_MINGW_PREFIX} /usr/${TARSENIO_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Test programs run under Wine; the 64-bit loader, since the `wine` wrapper
# asks for the 32-bit one.
find_program(TARSENIO_WINE64 NAMES wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
if(TARSENIO_WINE64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${TARSENIO_WINE64})
endif()
