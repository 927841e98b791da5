# velkor_win32_operations(VAR HEADER): the names of the operations HEADER
# (platform/Win32.h) declares for the backends to implement: every function
# declared between its "---- Operations" line and the end of its non-Windows
# part, WinMain (the program's own) included.
function(velkor_win32_operations var header)
  file(STRINGS "${header}" lines)
  set(inside FALSE)
  set(names "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^// ---- Operations")
      set(inside TRUE)
    elseif(line MATCHES "^#endif")
      set(inside FALSE)
    elseif(inside AND line MATCHES "^[A-Za-z_][A-Za-z0-9_]*( [A-Za-z_][A-Za-z0-9_]*)*[ *]+([A-Za-z_][A-Za-z0-9_]*)\\(")
      list(APPEND names "${CMAKE_MATCH_2}")
    endif()
  endforeach()
  if(NOT names)
    message(FATAL_ERROR "${header} declares no operations after its \"// ---- Operations\" line")
  endif()
  set(${var} "${names}" PARENT_SCOPE)
endfunction()
