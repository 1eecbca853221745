if(DINO_SANITIZE OR DINO_FUZZ)
  # No recovery: the first report fails the run.
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
endif()
