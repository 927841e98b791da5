# What the platform layer's headers declare, read from their text for the
# checks of the layer (platform/CMakeLists.txt, PlatformContract.cmake).

# The lines of a file as a list, with the characters a CMake list reads as
# its own (semicolons, square brackets, and backslashes, which would escape
# a line's end) made other punctuation.
function(velkor_lines_of var file)
  file(READ "${file}" text)
  string(REPLACE "\\" "/" text "${text}")
  string(REPLACE ";" "," text "${text}")
  string(REPLACE "[" "(" text "${text}")
  string(REPLACE "]" ")" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(${var} "${lines}" PARENT_SCOPE)
endfunction()

# velkor_declared_names(VAR FILE BEGIN END): the names of the functions and
# constexpr constants declared at the start of a line between a line
# matching BEGIN and the next one matching END.
function(velkor_declared_names var file begin end)
  velkor_lines_of(lines "${file}")
  set(inside FALSE)
  set(names "")
  foreach(line IN LISTS lines)
    if(line MATCHES "${begin}")
      set(inside TRUE)
    elseif(line MATCHES "${end}")
      set(inside FALSE)
    elseif(inside AND line MATCHES "^constexpr [A-Za-z_][A-Za-z0-9_]* ([A-Za-z_][A-Za-z0-9_]*) =")
      list(APPEND names "${CMAKE_MATCH_1}")
    elseif(inside AND line MATCHES "^[A-Za-z_][A-Za-z0-9_:<>,]*( [A-Za-z_][A-Za-z0-9_:<>,]*)*[ *&]+([A-Za-z_][A-Za-z0-9_]*)\\(")
      list(APPEND names "${CMAKE_MATCH_2}")
    endif()
  endforeach()
  set(${var} "${names}" PARENT_SCOPE)
endfunction()

# velkor_win32_operations(VAR HEADER): the operations HEADER (platform/Win32.h)
# declares for the backends to implement: every function between its
# "---- Operations" line and the end of its non-Windows part, WinMain (the
# program's own) included.
function(velkor_win32_operations var header)
  velkor_declared_names(names "${header}" "^// ---- Operations" "^#endif")
  if(NOT names)
    message(FATAL_ERROR "${header} declares no operations after its \"// ---- Operations\" line")
  endif()
  set(${var} "${names}" PARENT_SCOPE)
endfunction()
