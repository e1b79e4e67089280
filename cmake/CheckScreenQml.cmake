# Fails when a screen's QML (src/features/**/*.qml) uses what the kit owns:
# literal font sizes and gaps (Theme's type scale and grid), Material colour
# constants or Qt.darker (Theme's roles), its own tooltip delay (AppBarAction)
# or a hand-built "file://" URL (the kit's local-file helper).
#
# As a script: cmake -DDORVEXA_AREAS_ROOT=<dir> -P <this>.
function(dorvexa_check_screen_qml root)
  file(GLOB_RECURSE files RELATIVE ${root} ${root}/*.qml)
  set(rules
    "font\\.pixelSize:[ \t]*[0-9]"
    "(spacing|[mM]argins?|[pP]adding):[ \t]*[1-9][0-9]*[ \t]*$"
    "Material\\.(Red|Green|Orange|Blue|Grey|Amber|Teal|DeepOrange)"
    "Qt\\.darker"
    "ToolTip\\.delay"
    "\"file://\"")
  set(faults)
  foreach(f IN LISTS files)
    # One list element per line: what CMake reads as list syntax goes first.
    file(READ ${root}/${f} content)
    string(REGEX REPLACE "[][;\\]" " " content "${content}")
    string(REPLACE "\n" ";" lines "${content}")
    set(n 0)
    foreach(line IN LISTS lines)
      math(EXPR n "${n} + 1")
      foreach(rule IN LISTS rules)
        if(line MATCHES "${rule}")
          string(STRIP "${line}" shown)
          list(APPEND faults "${f}:${n}: ${shown}")
          break()
        endif()
      endforeach()
    endforeach()
  endforeach()
  if(faults)
    list(JOIN faults "\n  " text)
    message(FATAL_ERROR "A screen uses a literal the kit owns (take Theme's role or the kit's piece):\n  ${text}")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE)
  dorvexa_check_screen_qml(${DORVEXA_AREAS_ROOT})
endif()
