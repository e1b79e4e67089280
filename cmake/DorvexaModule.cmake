# Each source folder builds as one static library, and as a QML module when
# it has QML. Sources are collected from the folder itself so that areas can
# be added side by side without touching a shared list.
#
#   dorvexa_module(<target> [URI Dorvexa.X] [LIBS ...] [RESOURCES ...])
#
# Executables pick up every module and QML plugin with dorvexa_link_modules().

function(dorvexa_warnings target)
  if(MSVC)
    # Sources are UTF-8 (Uzbek texts); /W4 is MSVC's counterpart of -Wall -Wextra.
    target_compile_options(${target} PRIVATE /W4 /utf-8 /permissive- /Zc:__cplusplus)
    if(DORVEXA_WERROR)
      target_compile_options(${target} PRIVATE /WX)
    endif()
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
    if(DORVEXA_WERROR)
      target_compile_options(${target} PRIVATE -Werror)
    endif()
  endif()
endfunction()

function(dorvexa_module target)
  cmake_parse_arguments(M "" "URI" "LIBS;RESOURCES" ${ARGN})
  file(GLOB cpp CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} *.cpp *.h)
  file(GLOB qml CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} *.qml *.js)
  qt_add_library(${target} STATIC)
  target_sources(${target} PRIVATE ${cpp})
  # CMake 3.25 with Ninja does not rerun moc when a header is added to a
  # target that was built before; dropping its stamp when the list changes does.
  if(NOT "${cpp}" STREQUAL "${DORVEXA_SOURCES_${target}}")
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
    set(DORVEXA_SOURCES_${target} "${cpp}" CACHE INTERNAL "")
  endif()
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC ${M_LIBS})
  dorvexa_warnings(${target})
  if(M_URI)
    foreach(f IN LISTS qml)
      file(STRINGS ${f} singleton REGEX "^pragma Singleton")
      if(singleton)
        set_source_files_properties(${f} PROPERTIES QT_QML_SINGLETON_TYPE TRUE)
      endif()
    endforeach()
    qt_add_qml_module(${target}
      URI ${M_URI}
      VERSION 1.0
      RESOURCE_PREFIX /qt/qml
      QML_FILES ${qml}
      RESOURCES ${M_RESOURCES})
    string(REPLACE "." "_" plugin_class "${M_URI}")
    set_property(GLOBAL APPEND PROPERTY DORVEXA_QML_PLUGINS ${target}plugin)
    set_property(GLOBAL APPEND PROPERTY DORVEXA_QML_PLUGIN_CLASSES ${plugin_class}Plugin)
  endif()
  set_property(GLOBAL APPEND PROPERTY DORVEXA_MODULES ${target})
endfunction()

# Links every module into an executable and imports every static QML plugin.
function(dorvexa_link_modules target)
  get_property(modules GLOBAL PROPERTY DORVEXA_MODULES)
  get_property(plugins GLOBAL PROPERTY DORVEXA_QML_PLUGINS)
  get_property(classes GLOBAL PROPERTY DORVEXA_QML_PLUGIN_CLASSES)
  set(gen ${CMAKE_BINARY_DIR}/generated/dorvexa_qml_imports.cpp)
  set(content "// Generated: imports every static QML module of the app.\n#include <QtQml/qqmlextensionplugin.h>\n")
  foreach(c IN LISTS classes)
    string(APPEND content "Q_IMPORT_QML_PLUGIN(${c})\n")
  endforeach()
  file(CONFIGURE OUTPUT ${gen} CONTENT "${content}")
  target_sources(${target} PRIVATE ${gen})
  target_link_libraries(${target} PRIVATE ${modules} ${plugins})
endfunction()

# A QtTest executable linked like the app, run by CTest offscreen.
#   dorvexa_test(<name> SOURCES ... [LIBS ...] [ENV ...] [WRAPPER cmd...])
function(dorvexa_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;ENV;WRAPPER" ${ARGN})
  qt_add_executable(${name} ${T_SOURCES})
  dorvexa_warnings(${name})
  target_link_libraries(${name} PRIVATE dorvexa_test_support Qt6::Test ${T_LIBS})
  dorvexa_link_modules(${name})
  add_test(NAME ${name} COMMAND ${T_WRAPPER} $<TARGET_FILE:${name}>)
  set_tests_properties(${name} PROPERTIES
    TIMEOUT 600
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_QUICK_CONTROLS_STYLE=Material;LANG=C.UTF-8;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0;${T_ENV}")
endfunction()
