# Console build with the Open2x toolchain (GCC 4.1.1, glibc 2.3.6, old ARM ABI):
# its arm-open2x-linux- tools, SDL's flags from its sdl-config, every library
# linked statically, programs named <name>.gpe.
# Usage: cmake -DCMAKE_TOOLCHAIN_FILE=cmake/open2x.cmake -DOPEN2X=/opt/open2x/gcc-4.1.1-glibc-2.3.6
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)

list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES OPEN2X)
if(NOT OPEN2X)
  set(OPEN2X "$ENV{OPEN2X}")
endif()
execute_process(COMMAND sh "${CMAKE_CURRENT_LIST_DIR}/open2x-check" "${OPEN2X}"
  RESULT_VARIABLE open2x_incomplete ERROR_VARIABLE open2x_lacks)
if(open2x_incomplete)
  message(FATAL_ERROR "${open2x_lacks}")
endif()

set(CMAKE_C_COMPILER "${OPEN2X}/bin/arm-open2x-linux-gcc")
set(CMAKE_CXX_COMPILER "${OPEN2X}/bin/arm-open2x-linux-g++")
set(CMAKE_FIND_ROOT_PATH "${OPEN2X}" "${OPEN2X}/arm-open2x-linux")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
set(CMAKE_USER_MAKE_RULES_OVERRIDE "${CMAKE_CURRENT_LIST_DIR}/open2x-rules.cmake")

# The build asks pkg-config for sdl, SDL_ttf, SDL_image, SDL_gfx and libpng. The
# toolchain vouches only for sdl-config, so the answers are written from it,
# with the static libraries each companion needs after it. (try_compile runs
# read this file again, in their own directories: the first answers stay.)
if("$ENV{PKG_CONFIG_LIBDIR}" MATCHES "/open2x-pkgconfig$")
  return()
endif()
execute_process(COMMAND "${OPEN2X}/bin/sdl-config" --cflags
  OUTPUT_VARIABLE open2x_sdl_cflags OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND "${OPEN2X}/bin/sdl-config" --static-libs
  OUTPUT_VARIABLE open2x_sdl_libs OUTPUT_STRIP_TRAILING_WHITESPACE)
set(open2x_pc "${CMAKE_BINARY_DIR}/open2x-pkgconfig")
file(WRITE "${open2x_pc}/sdl.pc"
  "Name: sdl\nDescription: SDL\nVersion: 1.2\nCflags: ${open2x_sdl_cflags}\nLibs: ${open2x_sdl_libs}\n")
file(WRITE "${open2x_pc}/SDL_ttf.pc"
  "Name: SDL_ttf\nDescription: SDL_ttf\nVersion: 2.0\nRequires: sdl\nLibs: -lSDL_ttf -lfreetype -lz\n")
file(WRITE "${open2x_pc}/SDL_image.pc"
  "Name: SDL_image\nDescription: SDL_image\nVersion: 1.2\nRequires: sdl\nLibs: -lSDL_image -lpng -ljpeg -lz\n")
# The tools are configured but never built here; libpng is the one SDL_image links.
file(WRITE "${open2x_pc}/libpng.pc"
  "Name: libpng\nDescription: libpng\nVersion: 1.2\nLibs: -lpng -lz\n")
file(WRITE "${open2x_pc}/SDL_gfx.pc"
  "Name: SDL_gfx\nDescription: SDL_gfx\nVersion: 2.0\nRequires: sdl\nLibs: -lSDL_gfx\n")
set(ENV{PKG_CONFIG_LIBDIR} "${open2x_pc}")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
set(VAXIL_BUILD_TESTS OFF CACHE BOOL "The console toolchain has no test framework")
