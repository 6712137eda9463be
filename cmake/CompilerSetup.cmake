# Warnings and sanitizers shared by every target of the project.
function(cc_setup_target target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(CC_WERROR AND NOT CC_LIBFUZZER)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  # GCC 12 at -O2 reports impossible overlapping copies inside std::string's own concatenation
  # and assignment (a known false alarm of that release); which lines it picks changes with
  # inlining, so it is switched off there rather than chased line by line.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
     AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  # In the libFuzzer build every library is instrumented too, so the fuzzer sees the coverage of
  # the decoders themselves and not only of the small harness files.
  if(CC_LIBFUZZER)
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
  endif()
  if(CC_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(${target} PUBLIC -fsanitize=address,undefined)
    # Clang 14's check of calls through function pointers puts a difference of two sections into
    # every function's prologue, which its assembler cannot write once the coverage of
    # -fsanitize=fuzzer-no-link gives functions sections of their own; the other checks stay.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
      target_compile_options(${target} PRIVATE -fno-sanitize=function)
    endif()
  endif()
endfunction()
