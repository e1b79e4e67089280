# Fails when a file of one area (src/features/<area>) includes a file of
# another area: what two areas share lives in a layer below them, and an
# area opens another area's pages through the route table.
#
# At configure time: include() it with DORVEXA_AREAS_ROOT set (the folder
# holding the areas). As a script: cmake -DDORVEXA_AREAS_ROOT=<dir> -P <this>.
function(dorvexa_check_area_includes root)
  # Script mode has no CONFIGURE_DEPENDS; the build-time run sees new files anyway.
  set(rerun)
  if(NOT CMAKE_SCRIPT_MODE_FILE)
    set(rerun CONFIGURE_DEPENDS)
  endif()
  file(GLOB_RECURSE files ${rerun} RELATIVE ${root}
    ${root}/*.h ${root}/*.cpp ${root}/*.hpp ${root}/*.cc)
  set(faults)
  foreach(f IN LISTS files)
    string(REGEX MATCH "^[^/]+" area "${f}")
    file(STRINGS ${root}/${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]features/")
    foreach(line IN LISTS lines)
      string(REGEX MATCH "features/([^/\">]+)/" _ "${line}")
      if(NOT CMAKE_MATCH_1 STREQUAL area)
        list(APPEND faults "${f}: ${line}")
      endif()
    endforeach()
  endforeach()
  if(faults)
    list(JOIN faults "\n  " text)
    message(FATAL_ERROR "An area includes another area (open its pages through the route table, "
                        "or move what both use to a layer below):\n  ${text}")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE)
  dorvexa_check_area_includes(${DORVEXA_AREAS_ROOT})
endif()
