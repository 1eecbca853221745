# dino_forbid_outside_includes(<what> <files...>): stops the configuration when one of the files
# includes an SDL or curl header. The game and the platform's core reach those libraries only
# through the platform's SDL side, and this keeps it so even where a system path would let an
# include through.
function(dino_forbid_outside_includes what)
  set(offenders "")
  foreach(file IN LISTS ARGN)
    file(STRINGS "${file}" hits REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](SDL|curl/)")
    if(hits)
      list(APPEND offenders "${file}: ${hits}")
    endif()
  endforeach()
  if(offenders)
    list(JOIN offenders "\n" text)
    message(FATAL_ERROR "${what} must not include SDL or curl headers:\n${text}")
  endif()
endfunction()
