# Cross build for Debian armel with Debian's arm-linux-gnueabi toolchain,
# against the Debian armel tree made by arm/make-tree as the sysroot.
# Usage: cmake -DCMAKE_TOOLCHAIN_FILE=cmake/debian-armel.cmake -DVAXIL_ARMEL_TREE=/var/cache/vaxil-armel-...
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CMAKE_C_COMPILER arm-linux-gnueabi-gcc)
set(CMAKE_CXX_COMPILER arm-linux-gnueabi-g++)
set(CMAKE_LIBRARY_ARCHITECTURE arm-linux-gnueabi)

# try_compile projects read this file again and need the tree too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VAXIL_ARMEL_TREE)
if(NOT VAXIL_ARMEL_TREE OR NOT IS_DIRECTORY "${VAXIL_ARMEL_TREE}/usr/lib/arm-linux-gnueabi")
  message(FATAL_ERROR "VAXIL_ARMEL_TREE must name a Debian armel tree (see arm/make-tree)")
endif()

set(CMAKE_SYSROOT "${VAXIL_ARMEL_TREE}")
set(CMAKE_FIND_ROOT_PATH "${VAXIL_ARMEL_TREE}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The host's pkg-config, reading only the tree's .pc files.
set(ENV{PKG_CONFIG_SYSROOT_DIR} "${VAXIL_ARMEL_TREE}")
set(ENV{PKG_CONFIG_LIBDIR}
  "${VAXIL_ARMEL_TREE}/usr/lib/arm-linux-gnueabi/pkgconfig:${VAXIL_ARMEL_TREE}/usr/share/pkgconfig")

# Test discovery runs the ARM binaries at build time, under qemu.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm-static -L "${VAXIL_ARMEL_TREE}")
