# Per-target warnings: call dino_warnings(target) on every target we own.
function(dino_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow=local
    -Wnon-virtual-dtor -Wcast-align -Wunused -Woverloaded-virtual -Wnull-dereference
    -Wimplicit-fallthrough)
  if(DINO_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
