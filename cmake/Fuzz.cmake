option(DINO_FUZZ "Build the libFuzzer targets of fuzz/ (clang only; address and undefined sanitizers)" OFF)
if(DINO_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "DINO_FUZZ needs clang (libFuzzer); configure with CXX=clang++")
  endif()
  # Every library is instrumented for coverage; only the targets link the fuzzer's main.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
endif()
