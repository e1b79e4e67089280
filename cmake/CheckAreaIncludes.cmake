# Fails when a file of one area (src/features/<area>) includes a file of
# another area, by its path from src ("features/sales/x.h") or by a relative
# one ("../sales/x.h"), or when a QML file of one area imports another
# area's module (the URI its folder's CMakeLists.txt gives): what two areas
# share lives in a layer below them, and an area opens another area's pages
# through the route table. Shared modules (Dorvexa.Core, Dorvexa.Ui, ...)
# belong to no area and may be imported anywhere.
#
# At configure time: include() it with DORVEXA_AREAS_ROOT set (the folder
# holding the areas). As a script: cmake -DDORVEXA_AREAS_ROOT=<dir> -P <this>.

# The area a path below the root belongs to: its first folder.
function(_dorvexa_area_of path out)
  string(REGEX MATCH "^[^/]+" area "${path}")
  set(${out} "${area}" PARENT_SCOPE)
endfunction()

# "<uri>=<area>" for each area whose CMakeLists.txt names a module URI.
function(_dorvexa_area_uris root out)
  file(GLOB lists RELATIVE ${root} ${root}/*/CMakeLists.txt)
  set(pairs)
  foreach(l IN LISTS lists)
    _dorvexa_area_of("${l}" area)
    file(READ ${root}/${l} text)
    string(REGEX MATCH "URI[ \t\r\n]+([A-Za-z0-9_.]+)" _ "${text}")
    if(CMAKE_MATCH_1)
      list(APPEND pairs "${CMAKE_MATCH_1}=${area}")
    endif()
  endforeach()
  set(${out} "${pairs}" PARENT_SCOPE)
endfunction()

# The C++ includes of one file that reach into another area.
function(_dorvexa_cross_includes root f out)
  _dorvexa_area_of("${f}" area)
  get_filename_component(dir "${f}" DIRECTORY)
  set(faults)
  file(STRINGS ${root}/${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
  foreach(line IN LISTS lines)
    string(REGEX MATCH "[\"<]([^\">]+)[\">]" _ "${line}")
    set(target "${CMAKE_MATCH_1}")
    set(other)
    if(target MATCHES "^features/([^/]+)/")
      set(other "${CMAKE_MATCH_1}")
    elseif(target MATCHES "(^|/)\\.\\.(/|$)")
      # A relative path: where it lands from the including file's folder.
      cmake_path(SET landed NORMALIZE "${dir}/${target}")
      if(landed MATCHES "^\\.\\./")
        set(other "..") # out of the areas: "../../features/x/y.h" and the like
      else()
        _dorvexa_area_of("${landed}" other)
      endif()
    endif()
    if(other AND NOT other STREQUAL area)
      list(APPEND faults "${f}: ${line}")
    endif()
  endforeach()
  set(${out} "${faults}" PARENT_SCOPE)
endfunction()

# The imports of one QML file of another area's module.
function(_dorvexa_cross_imports root f uris out)
  _dorvexa_area_of("${f}" area)
  set(faults)
  file(STRINGS ${root}/${f} lines REGEX "^[ \t]*import[ \t]+[A-Za-z]")
  foreach(line IN LISTS lines)
    string(REGEX MATCH "^[ \t]*import[ \t]+([A-Za-z0-9_.]+)" _ "${line}")
    set(module "${CMAKE_MATCH_1}")
    foreach(pair IN LISTS uris)
      string(REPLACE "=" ";" parts "${pair}")
      list(GET parts 0 uri)
      list(GET parts 1 owner)
      if(module STREQUAL uri AND NOT owner STREQUAL area)
        string(STRIP "${line}" shown)
        list(APPEND faults "${f}: ${shown}")
      endif()
    endforeach()
  endforeach()
  set(${out} "${faults}" PARENT_SCOPE)
endfunction()

function(dorvexa_check_area_includes root)
  # Script mode has no CONFIGURE_DEPENDS; the build-time run sees new files anyway.
  set(rerun)
  if(NOT CMAKE_SCRIPT_MODE_FILE)
    set(rerun CONFIGURE_DEPENDS)
  endif()
  file(GLOB_RECURSE sources ${rerun} RELATIVE ${root}
    ${root}/*.h ${root}/*.cpp ${root}/*.hpp ${root}/*.cc)
  file(GLOB_RECURSE qml ${rerun} RELATIVE ${root} ${root}/*.qml)
  _dorvexa_area_uris(${root} uris)
  set(faults)
  foreach(f IN LISTS sources)
    _dorvexa_cross_includes(${root} "${f}" found)
    list(APPEND faults ${found})
  endforeach()
  foreach(f IN LISTS qml)
    _dorvexa_cross_imports(${root} "${f}" "${uris}" found)
    list(APPEND faults ${found})
  endforeach()
  if(faults)
    list(JOIN faults "\n  " text)
    message(FATAL_ERROR "An area includes or imports another area (open its pages through the route "
                        "table, or move what both use to a layer below):\n  ${text}")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE)
  dorvexa_check_area_includes(${DORVEXA_AREAS_ROOT})
endif()
