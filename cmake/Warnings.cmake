# Every target of ours gets the same warnings; the test build turns them into errors.
add_library(velkor_warnings INTERFACE)
target_compile_options(velkor_warnings INTERFACE -Wall -Wextra -Wshadow $<$<COMPILE_LANGUAGE:CXX>:-Wconversion-null>)
if(VELKOR_WERROR)
  target_compile_options(velkor_warnings INTERFACE -Werror)
endif()

if(VELKOR_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
