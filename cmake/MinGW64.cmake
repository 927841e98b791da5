# Cross-building for 64-bit Windows with Debian's MinGW-w64 compilers.
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/MinGW64.cmake -DVELKOR_MINGW_SYSROOT=DIR ...
# DIR holds the libraries built for Windows (include/, lib/, lib/pkgconfig,
# lib/cmake), as tools/windows-build makes them. The posix-threads compilers
# are the ones with std::thread and std::mutex, which GoogleTest needs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

# try_compile projects read this file again; they need the sysroot too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VELKOR_MINGW_SYSROOT)
if(NOT VELKOR_MINGW_SYSROOT AND DEFINED ENV{VELKOR_MINGW_SYSROOT})
  set(VELKOR_MINGW_SYSROOT "$ENV{VELKOR_MINGW_SYSROOT}")
endif()

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${VELKOR_MINGW_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config sees the sysroot's packages and nothing of the build host's.
set(PKG_CONFIG_EXECUTABLE x86_64-w64-mingw32-pkg-config CACHE FILEPATH "pkg-config for the Windows libraries")
if(VELKOR_MINGW_SYSROOT)
  set(ENV{PKG_CONFIG_PATH} "${VELKOR_MINGW_SYSROOT}/lib/pkgconfig")
endif()

# Everything is linked in: the programs need no DLL but the system's.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
