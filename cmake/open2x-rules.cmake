# Read after CMake's own platform settings in the Open2x build (see open2x.cmake):
# only static archives are linked, and programs are named <name>.gpe.
set(CMAKE_FIND_LIBRARY_SUFFIXES .a)
set(CMAKE_EXECUTABLE_SUFFIX .gpe)
