# Per-target warnings: call dino_warnings(target) on every target we own.
function(dino_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic
    -Wnon-virtual-dtor -Wcast-align -Wunused -Woverloaded-virtual -Wnull-dereference
    -Wimplicit-fallthrough)
  # Clang has no shadowing warning for locals alone; its -Wshadow also flags every
  # constructor parameter named after a member.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wshadow=local)
  endif()
  if(DINO_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
