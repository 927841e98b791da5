# The browser build, with Debian's emscripten (tools/web-build configures it
# through emcmake). OpenGL is emscripten's emulation of OpenGL 1.x over
# WebGL 1 with the web backend's additions (platform/web/gl/), GLU is the
# emulation's with two of ours, and GLUT and GoogleTest come from Debian's
# source packages built for the web into VELKOR_WEB_SYSROOT, as
# tools/web-build makes it.
set(VELKOR_WEB_SYSROOT "" CACHE PATH "freeglut and GoogleTest built for the web (tools/web-build)")
if(NOT VELKOR_WEB_SYSROOT OR NOT EXISTS ${VELKOR_WEB_SYSROOT}/lib/libfreeglut.a)
  message(FATAL_ERROR "VELKOR_WEB_SYSROOT must name the folder tools/web-build makes (no lib/libfreeglut.a in '${VELKOR_WEB_SYSROOT}')")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH ${VELKOR_WEB_SYSROOT})
list(APPEND CMAKE_PREFIX_PATH ${VELKOR_WEB_SYSROOT})

# The scenes name freeglut as GLUT::GLUT on every platform. Its headers come
# before emscripten's own GLUT headers.
add_library(GLUT::GLUT STATIC IMPORTED)
set_target_properties(GLUT::GLUT PROPERTIES
  IMPORTED_LOCATION ${VELKOR_WEB_SYSROOT}/lib/libfreeglut.a
  INTERFACE_INCLUDE_DIRECTORIES ${VELKOR_WEB_SYSROOT}/include)

# The test suites that run under node: every file they read is the real one,
# and they see the environment ctest gives them.
add_library(velkor_node_test INTERFACE)
target_link_options(velkor_node_test INTERFACE -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1
  -sALLOW_MEMORY_GROWTH=1 "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/tests/web/NodeEnvironment.js")
set_property(TARGET velkor_node_test APPEND PROPERTY INTERFACE_LINK_DEPENDS ${CMAKE_SOURCE_DIR}/tests/web/NodeEnvironment.js)
