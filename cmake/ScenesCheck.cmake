# The scenes check, run by ctest:
#   cmake -DSCENES_ROOT=<src/scenes folder> -P ScenesCheck.cmake
# Scene builders only compose: they create objects, add components, set fields and wire handles.
# Fails when a file under the folder defines a component (a class built on Component, or one
# that overrides a hook of a base class); components belong to the subsystem folders. Fails too
# when a builder looks an object up by its name or tag (Find, FindWithTag, a walk comparing
# name()): builders hand each other what they made.
cmake_minimum_required(VERSION 3.25)
if(NOT SCENES_ROOT)
  message(FATAL_ERROR "usage: cmake -DSCENES_ROOT=... -P ScenesCheck.cmake")
endif()

set(failures 0)
set(lookups 0)
file(GLOB_RECURSE files "${SCENES_ROOT}/*.h" "${SCENES_ROOT}/*.cpp")
foreach(file ${files})
  file(RELATIVE_PATH shown "${SCENES_ROOT}" "${file}")
  file(STRINGS "${file}" lines)
  set(number 0)
  set(head "")  # a class head may run over several lines, up to its brace
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(line MATCHES "^[ \t]*//")
      continue()
    endif()
    if(line MATCHES "^[ \t]*(class|struct)[ \t]+[A-Za-z_][A-Za-z0-9_]*")
      set(head "${line}")
      set(headLine ${number})
    elseif(NOT head STREQUAL "")
      string(APPEND head " ${line}")
    endif()
    if(NOT head STREQUAL "" AND (head MATCHES "[{;]"))
      if(head MATCHES ":[^{;]*(public|protected|private)?[ \t]*(cc::)?Component([ \t,{]|$)")
        message("${shown}:${headLine}: defines a component; it belongs in a subsystem folder")
        math(EXPR failures "${failures} + 1")
      endif()
      set(head "")
    endif()
    string(REGEX REPLACE "//.*$" "" code "${line}")  # a comment after the code may name anything
    if(code MATCHES "(^|[^A-Za-z0-9_])(Find|FindWithTag|FindGameObjectsWithTag)[ \t]*\\("
       OR code MATCHES "name\\(\\)[ \t]*[!=]=")
      message("${shown}:${number}: finds an object by its name or tag; the builder that made it hands it over")
      math(EXPR lookups "${lookups} + 1")
    endif()
    if(line MATCHES "\\)[ \t]*(const[ \t]*)?override([ \t;{]|$)")
      message("${shown}:${number}: overrides a hook, so defines a component; it belongs in a subsystem folder")
      math(EXPR failures "${failures} + 1")
    endif()
  endforeach()
endforeach()

if(failures GREATER 0 OR lookups GREATER 0)
  message(FATAL_ERROR "scenes check: ${failures} component definition(s) and ${lookups} lookup(s) by name in the scene builders")
endif()
message(STATUS "scenes check: the scene builders define no component and find no object by name")
