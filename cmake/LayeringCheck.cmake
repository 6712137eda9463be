# The layering check, run by ctest:
#   cmake -DMANIFEST=<layering manifest> -DSOURCE_ROOT=<src folder> -P LayeringCheck.cmake
# Fails when a file includes a header of a folder its library may not link, or names a
# third-party header outside the engine group that wraps that library. A group's implementation
# files are its .cpp files and the headers in its internal/ folder, which only the group's own
# files may include.
cmake_minimum_required(VERSION 3.25)
if(NOT MANIFEST OR NOT SOURCE_ROOT)
  message(FATAL_ERROR "usage: cmake -DMANIFEST=... -DSOURCE_ROOT=... -P LayeringCheck.cmake")
endif()
include("${MANIFEST}")

# Third-party headers (a regular expression on the included name) and the groups whose
# implementation files may include them. JSON is free for any engine .cpp file, and its one
# header is platform/base/json.h.
set(third_party
  "^sqlite3\\.h$|platform/storage"
  "^(bt[A-Za-z]*\\.h|LinearMath/|BulletCollision/|BulletDynamics/)|platform/physics"
  "^recastnavigation/|platform/navigation"
  "^enet/|platform/net"
  "^hiredis/|platform/net"
  "^AL/|platform/audio"
  "^unicode/|platform/base"
  "^(GLFW/|epoxy/|imgui|backends/imgui|GL/)|platform/desktop"
  "^stb/|platform/desktop,platform/render")

set(failures 0)
macro(fail file line text)
  file(RELATIVE_PATH shown "${SOURCE_ROOT}" "${file}")
  message("${shown}:${line}: ${text}")
  math(EXPR failures "${failures} + 1")
endmacro()

foreach(folder ${CC_LAYER_FOLDERS})
  string(MAKE_C_IDENTIFIER "${folder}" key)
  set(target "${CC_LAYER_TARGET_${key}}")
  set(reach "${CC_LAYER_REACH_${key}}")
  file(GLOB_RECURSE files "${SOURCE_ROOT}/${folder}/*.h" "${SOURCE_ROOT}/${folder}/*.cpp")
  foreach(file ${files})
    file(STRINGS "${file}" lines)
    set(number 0)
    foreach(line IN LISTS lines)
      math(EXPR number "${number} + 1")
      if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"]")
        continue()
      endif()
      set(quote "${CMAKE_MATCH_1}")
      set(name "${CMAKE_MATCH_2}")
      if(quote STREQUAL "\"")
        # Our own headers: the folder is platform/<group> or the first path part.
        if(name MATCHES "^(platform/[a-z_]+)/")
          set(included "${CMAKE_MATCH_1}")
        elseif(name MATCHES "^([a-z_]+)/")
          set(included "${CMAKE_MATCH_1}")
        else()
          continue()
        endif()
        if(included IN_LIST CC_LAYER_FOLDERS AND NOT included IN_LIST reach)
          fail("${file}" ${number} "includes \"${name}\", but ${target} may not link ${included}")
        elseif(name MATCHES "^platform/[a-z_]+/internal/" AND NOT included STREQUAL folder)
          fail("${file}" ${number} "includes \"${name}\", an internal header of ${included}")
        endif()
        continue()
      endif()
      if(name MATCHES "^nlohmann/")
        if(NOT folder MATCHES "^platform/" OR (NOT file MATCHES "\\.cpp$" AND NOT file MATCHES "platform/base/json\\.h$"))
          fail("${file}" ${number} "includes <${name}>: JSON is reached through platform/base/json.h")
        endif()
        continue()
      endif()
      foreach(entry ${third_party})
        string(REPLACE "|platform/" ";platform/" parts "${entry}")
        list(GET parts 0 pattern)
        list(GET parts 1 owners)
        string(REPLACE "," ";" owners "${owners}")
        if(name MATCHES "${pattern}")
          if(NOT folder IN_LIST owners OR NOT (file MATCHES "\\.cpp$" OR file MATCHES "/internal/[^/]+\\.h$"))
            string(REPLACE ";" " or " shown_owners "${owners}")
            fail("${file}" ${number} "includes <${name}>, which only implementation files of ${shown_owners} may use")
          endif()
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()

if(failures GREATER 0)
  message(FATAL_ERROR "layering check: ${failures} include(s) reach past what their library links")
endif()
message(STATUS "layering check: every include is within what its library links")
