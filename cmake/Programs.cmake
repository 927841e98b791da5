# velkor_library(NAME SOURCES...): one static library per module, with the
# project's warnings and the source root on the include path.
function(velkor_library name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE velkor_warnings)
endfunction()

# velkor_program(NAME SCENE_LIBRARY SOURCE): a program is its scene library,
# the shell, the platform layer and one small source file holding WinMain.
# On Windows it is a GUI program entered at WinMain by the C runtime; on
# Linux our own main() calls WinMain.
function(velkor_program name scene source)
  add_executable(${name} WIN32 ${source})
  target_link_libraries(${name} PRIVATE ${scene} shell platform velkor_warnings)
  if(NOT WIN32)
    target_link_libraries(${name} PRIVATE platform_entry)
  endif()
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${VELKOR_PROGRAM_DIR})
  set_property(GLOBAL APPEND PROPERTY VELKOR_PROGRAMS ${name})
  # The folder's name, for its tests' folder (tests/FOLDER) and their names.
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  set_property(GLOBAL PROPERTY VELKOR_PROGRAM_OF_${folder} ${name})
  set_property(GLOBAL APPEND PROPERTY VELKOR_PROGRAM_FOLDERS ${folder})
  if(NOT EMSCRIPTEN)
    install(TARGETS ${name} RUNTIME DESTINATION ${VELKOR_INSTALL_BINDIR})
  endif()
endfunction()

# velkor_build_tool(VAR TOOL): what the build runs for one of its own tools:
# in a cross build the build host's copy when there is one (host_TOOL), else
# the tool itself (through the cross-compiling emulator, when one is set).
function(velkor_build_tool var tool)
  if(TARGET host_${tool})
    set(${var} host_${tool} PARENT_SCOPE)
  else()
    set(${var} ${tool} PARENT_SCOPE)
  endif()
endfunction()
