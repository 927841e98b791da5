# The libraries of a Windows build, found the same way in a cross build (the
# sysroot tools/windows-build makes) and natively (MSYS2's mingw-w64
# packages): OpenGL and GLU are the system's opengl32 and glu32, libepoxy
# comes through pkg-config, freeglut through its CMake package.
find_package(OpenGL REQUIRED COMPONENTS OpenGL)
if(NOT TARGET OpenGL::GLU)
  message(FATAL_ERROR "glu32 was not found")
endif()

# The scenes name freeglut as GLUT::GLUT on every platform. The static
# library is preferred, so the programs need no DLL of it beside them.
find_package(FreeGLUT CONFIG REQUIRED)
add_library(GLUT::GLUT INTERFACE IMPORTED)
if(TARGET FreeGLUT::freeglut_static)
  target_link_libraries(GLUT::GLUT INTERFACE FreeGLUT::freeglut_static)
else()
  target_link_libraries(GLUT::GLUT INTERFACE FreeGLUT::freeglut)
endif()
