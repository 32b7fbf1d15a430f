add_library(lineward_warnings INTERFACE)
target_compile_options(lineward_warnings INTERFACE -Wall -Wextra -Wpedantic)
if(LINEWARD_WERROR)
  target_compile_options(lineward_warnings INTERFACE -Werror)
endif()
if(LINEWARD_SANITIZE)
  target_compile_options(lineward_warnings INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
  target_link_options(lineward_warnings INTERFACE -fsanitize=address,undefined)
endif()
if(LINEWARD_TSAN)
  target_compile_options(lineward_warnings INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(lineward_warnings INTERFACE -fsanitize=thread)
endif()
# g++ 12 reports -Wrestrict falsely on std::string concatenations at -O2/-O3
# (GCC bug 105329); later versions do not.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(lineward_warnings INTERFACE -Wno-restrict)
endif()
