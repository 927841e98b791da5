# velkor_library(NAME SOURCES...): one static library per module, with the
# project's warnings and the source root on the include path.
function(velkor_library name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE velkor_warnings)
endfunction()

# velkor_program(NAME SCENE_LIBRARY SOURCE): a program is its scene library,
# the shell, the platform layer and one small source file holding WinMain.
function(velkor_program name scene source)
  add_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE ${scene} shell platform platform_entry velkor_warnings)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${VELKOR_PROGRAM_DIR})
  set_property(GLOBAL APPEND PROPERTY VELKOR_PROGRAMS ${name})
endfunction()
