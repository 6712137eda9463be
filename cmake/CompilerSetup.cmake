# Warnings and sanitizers shared by every target of the project.
function(cc_setup_target target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  # In the libFuzzer build every library is instrumented too, so the fuzzer sees the coverage of
  # the decoders themselves and not only of the small harness files.
  if(CC_LIBFUZZER)
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
  endif()
  if(CC_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(${target} PUBLIC -fsanitize=address,undefined)
  endif()
endfunction()
