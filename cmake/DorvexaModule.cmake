# Each source folder builds as one static library, and as a QML module when
# it has QML. Sources are collected from the folder itself so that areas can
# be added side by side without touching a shared list.
#
#   dorvexa_module(<target> [URI Dorvexa.X] [LIBS ...] [RESOURCES ...]
#                  [ROUTES Name=File.qml ...])
#
# ROUTES registers the module's pages in the route table (core's Routes
# enum names them; the table itself is generated from every module's list, so
# core names no feature file). Links between the app's own modules are
# private: an area states what it uses, and no area may use another area.
#
# The app and the benchmarks pick up every module with
# dorvexa_link_modules(); the tests link them once, in dorvexa_test_app.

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

# One precompiled header of Qt, QCoro and the standard library for every
# module and the demo back office (and the fuzz build's, with clang): each of
# their sources otherwise parsed the Qt headers anew, a few seconds apiece.
# GCC takes a header only where the macros it reads agree, so every user gets
# the same Qt library macros; a user that differs still builds from the
# headers themselves, only slower (hence no -Werror for that warning).
set(DORVEXA_PCH_LIBS Qt6::Core Qt6::Gui Qt6::Network Qt6::Qml Qt6::Quick Qt6::QuickControls2 Qt6::Concurrent
  QCoro6::Core QCoro6::Network QCoro6::Qml)
# _REENTRANT: GStreamer's flags carry -pthread, which defines it; without it
# here the media code could not use the header (glibc ignores the macro).
set(DORVEXA_PCH_DEFINITIONS QT_CORE_LIB QT_GUI_LIB QT_NETWORK_LIB QT_QML_LIB QT_QMLMODELS_LIB
  QT_QMLINTEGRATION_LIB QT_OPENGL_LIB QT_QUICK_LIB QT_QUICKCONTROLS2_LIB QT_CONCURRENT_LIB _REENTRANT)

function(_dorvexa_pch_target name)
  set(anchor ${CMAKE_BINARY_DIR}/generated/${name}.cpp)
  file(WRITE ${anchor} "")
  add_library(${name} OBJECT ${anchor})
  set_target_properties(${name} PROPERTIES AUTOMOC OFF AUTORCC OFF AUTOUIC OFF)
  target_link_libraries(${name} PRIVATE ${DORVEXA_PCH_LIBS})
  dorvexa_warnings(${name})
endfunction()

# Compiles <target> with the precompiled header <pch> (dorvexa_module_pch
# unless given).
function(dorvexa_use_pch target)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    return()
  endif()
  set(pch dorvexa_module_pch)
  if(ARGC GREATER 1)
    set(pch ${ARGV1})
  endif()
  if(NOT TARGET dorvexa_module_pch)
    _dorvexa_pch_target(dorvexa_module_pch)
    target_compile_definitions(dorvexa_module_pch PRIVATE ${DORVEXA_PCH_DEFINITIONS})
    target_precompile_headers(dorvexa_module_pch PRIVATE
      <QtCore> <QtGui> <QtNetwork> <QtQml> <QtQuick>
      <QCoroTask> <QCoroNetworkReply> <QCoroSignal> <QCoroTimer>
      <functional> <memory> <optional>)
  endif()
  # Where the header cannot be used, its text is read: the same libraries.
  target_link_libraries(${target} PRIVATE ${DORVEXA_PCH_LIBS})
  target_compile_definitions(${target} PRIVATE ${DORVEXA_PCH_DEFINITIONS})
  target_precompile_headers(${target} REUSE_FROM ${pch})
  target_compile_options(${target} PRIVATE -Wno-error=invalid-pch)
endfunction()

# Compiles <target>'s sources in batches (DORVEXA_UNITY), its moc output in
# the last one.
function(dorvexa_batch target)
  if(NOT DORVEXA_UNITY)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
  # GCC takes a batch's sources for headers and warns of their local types.
  target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  # The module's moc output joins its last batch instead of being a unit
  # of its own that parses the module's headers once more.
  set(mocs ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp)
  set(wrapper ${CMAKE_CURRENT_BINARY_DIR}/${target}_mocs_in_unity.cpp)
  file(CONFIGURE OUTPUT ${wrapper} CONTENT "#include \"${mocs}\"\n")
  # Last, after what the folder adds itself: the batches stay as they were.
  cmake_language(EVAL CODE "cmake_language(DEFER CALL target_sources ${target} PRIVATE [[${wrapper}]])")
  set_source_files_properties(${mocs} TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
endfunction()

function(dorvexa_module target)
  cmake_parse_arguments(M "" "URI" "LIBS;RESOURCES;ROUTES" ${ARGN})
  dorvexa_check_area_links(${target} "${M_LIBS}")
  file(GLOB cpp CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} *.cpp *.h)
  file(GLOB qml CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} *.qml *.js)
  qt_add_library(${target} STATIC)
  target_sources(${target} PRIVATE ${cpp})
  dorvexa_batch(${target})
  # CMake 3.25 with Ninja does not rerun moc when a header is added to a
  # target that was built before; dropping its stamp when the list changes does.
  if(NOT "${cpp}" STREQUAL "${DORVEXA_SOURCES_${target}}")
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
    set(DORVEXA_SOURCES_${target} "${cpp}" CACHE INTERNAL "")
  endif()
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  set(own_libs)
  set(other_libs)
  foreach(lib IN LISTS M_LIBS)
    if(lib MATCHES "^dorvexa_")
      list(APPEND own_libs ${lib})
    else()
      list(APPEND other_libs ${lib})
    endif()
  endforeach()
  target_link_libraries(${target} PRIVATE ${own_libs} PUBLIC ${other_libs})
  dorvexa_warnings(${target})
  dorvexa_use_pch(${target})
  if(M_URI)
    foreach(f IN LISTS qml)
      file(STRINGS ${f} singleton REGEX "^pragma Singleton")
      if(singleton)
        set_source_files_properties(${f} PROPERTIES QT_QML_SINGLETON_TYPE TRUE)
      endif()
    endforeach()
    set(cachegen)
    if(NOT DORVEXA_QML_CACHEGEN)
      set(cachegen NO_CACHEGEN)
    endif()
    # No plugin: a module's types register when it is first imported, from
    # the registration its library holds. With a static plugin per module,
    # each of Qt's plugin look-ups (accessibility, image formats, themes)
    # read the metadata of all of them, ~20 million instructions at start.
    qt_add_qml_module(${target}
      ${cachegen}
      NO_PLUGIN
      URI ${M_URI}
      VERSION 1.0
      RESOURCE_PREFIX /qt/qml
      QML_FILES ${qml}
      RESOURCES ${M_RESOURCES})
    string(REPLACE "." "/" uri_path_full "${M_URI}")
    string(REGEX REPLACE "^Dorvexa/" "" uri_path "${uri_path_full}")
    foreach(route IN LISTS M_ROUTES)
      if(NOT route MATCHES "^([A-Za-z]+)=(.+)$")
        message(FATAL_ERROR "${target}: route '${route}' is not Name=File.qml")
      endif()
      if(NOT CMAKE_MATCH_2 IN_LIST qml)
        message(FATAL_ERROR "${target}: route ${CMAKE_MATCH_1} names ${CMAKE_MATCH_2}, which is not in the module")
      endif()
      set_property(GLOBAL APPEND PROPERTY DORVEXA_ROUTES "${CMAKE_MATCH_1}=${uri_path}/${CMAKE_MATCH_2}")
    endforeach()
    # The module's qmldir and QML files join one resource tree of all the
    # modules (dorvexa_qml_resources): Qt walks every registered tree for each
    # resource path it looks up, ~120 at start, and two per module made that
    # walk the largest part of the import work. Likewise one look-up of the
    # compiled QML for all of them: Qt asks every module's in turn.
    if(TARGET ${target}_qmlcache)
      foreach(f IN LISTS qml)
        set_property(GLOBAL APPEND PROPERTY DORVEXA_QML_CACHED /qt/qml/${uri_path_full}/${f})
      endforeach()
      set_property(TARGET ${target}_qmlcache PROPERTY SOURCES ${DORVEXA_NO_RESOURCE})
      set_target_properties(${target}_qmlcache PROPERTIES AUTOMOC OFF)
    endif()
    get_target_property(count ${target} _qt_generated_resource_target_count)
    foreach(i RANGE 1 ${count})
      set(rt ${target}_resources_${i})
      get_target_property(name ${rt} _qt_resource_name)
      if(name MATCHES "^qmake_|_raw_qml_[0-9]+$")
        set_property(GLOBAL APPEND PROPERTY DORVEXA_QML_QRC ${CMAKE_CURRENT_BINARY_DIR}/.rcc/${name}.qrc)
        set_property(TARGET ${rt} PROPERTY SOURCES ${DORVEXA_NO_RESOURCE})
      endif()
      set_target_properties(${rt} PROPERTIES AUTOMOC OFF AUTOUIC OFF)
    endforeach()
    string(REPLACE "." "_" uri_name "${M_URI}")
    set_property(GLOBAL APPEND PROPERTY DORVEXA_QML_REGISTRATIONS qml_register_types_${uri_name})
  endif()
  set_property(GLOBAL APPEND PROPERTY DORVEXA_MODULES ${target})
endfunction()

# An area (a folder of src/features) links no other area: what two areas
# share lives in a layer below them, and pages open through the route table.
function(dorvexa_check_area_links target libs)
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  if(NOT rel MATCHES "^src/features/")
    return()
  endif()
  foreach(lib IN LISTS libs)
    if(lib MATCHES "^dorvexa_(.+)$")
      set(area ${CMAKE_MATCH_1})
      if(IS_DIRECTORY ${PROJECT_SOURCE_DIR}/src/features/${area})
        message(FATAL_ERROR "${target} links the area ${lib}: open its pages through the route table")
      endif()
    endif()
  endforeach()
endfunction()

# The route table: every module's ROUTES, bound to core's Routes enum. Call
# once, after every module is declared.
function(dorvexa_route_table)
  get_property(routes GLOBAL PROPERTY DORVEXA_ROUTES)
  list(SORT routes)
  set(gen ${CMAKE_BINARY_DIR}/generated/dorvexa_route_table.cpp)
  set(content "// Generated from the modules' ROUTES: where each route's page lives.\n#include \"core/routes.h\"\n\nconst Routes::Entry Routes::kTable[] = {\n")
  set(count 0)
  foreach(route IN LISTS routes)
    string(REGEX MATCH "^([A-Za-z]+)=(.+)$" _ "${route}")
    string(APPEND content "    {Routes::${CMAKE_MATCH_1}, \"${CMAKE_MATCH_2}\"},\n")
    math(EXPR count "${count} + 1")
  endforeach()
  string(APPEND content "};\nconst int Routes::kTableSize = ${count};\n")
  file(CONFIGURE OUTPUT ${gen} CONTENT "${content}")
  target_sources(dorvexa_core PRIVATE ${gen})
endfunction()

# The source that keeps every QML module's type registration in a static
# link, generated once: nothing else names it, and the linker would leave it
# in the archive. Each registers its types when its module is first imported.
function(dorvexa_qml_registrations out)
  get_property(functions GLOBAL PROPERTY DORVEXA_QML_REGISTRATIONS)
  set(gen ${CMAKE_BINARY_DIR}/generated/dorvexa_qml_registrations.cpp)
  set(declared "")
  set(kept "")
  foreach(f IN LISTS functions)
    string(APPEND declared "void ${f}();\n")
    string(APPEND kept "    &${f},\n")
  endforeach()
  file(CONFIGURE OUTPUT ${gen} CONTENT "// Generated: keeps every QML module of the app in the link.\n${declared}
namespace {
[[gnu::used]] void (*const kModules[])() = {
${kept}};
} // namespace
")
  set(${out} ${gen} PARENT_SCOPE)
endfunction()

# What a module's own QML resource target compiles instead of its tree.
set(DORVEXA_NO_RESOURCE ${CMAKE_BINARY_DIR}/generated/dorvexa_no_resource.cpp)
file(CONFIGURE OUTPUT ${DORVEXA_NO_RESOURCE}
  CONTENT "// The module's resources are in the app's one QML resource tree.\n")

# The one resource tree of every QML module's qmldir and files, made once
# from the modules' own resource lists.
function(dorvexa_qml_resources out)
  set(${out} dorvexa_qml_resources PARENT_SCOPE)
  if(TARGET dorvexa_qml_resources)
    return()
  endif()
  get_property(qrcs GLOBAL PROPERTY DORVEXA_QML_QRC)
  set(gen ${CMAKE_BINARY_DIR}/generated/qrc_dorvexa_qml.cpp)
  add_custom_command(OUTPUT ${gen}
    COMMAND Qt6::rcc --name dorvexa_qml --output ${gen} --depfile ${gen}.d ${qrcs}
    DEPENDS ${qrcs} Qt6::rcc
    DEPFILE ${gen}.d
    COMMENT "Running rcc for the QML modules"
    VERBATIM)
  add_library(dorvexa_qml_resources OBJECT ${gen})
  target_link_libraries(dorvexa_qml_resources PRIVATE Qt6::Core)
  get_property(cached GLOBAL PROPERTY DORVEXA_QML_CACHED)
  if(cached)
    set(list ${CMAKE_BINARY_DIR}/generated/dorvexa_qml_cached.rsp)
    list(JOIN cached "\n" content)
    file(CONFIGURE OUTPUT ${list} CONTENT "${content}\n")
    set(loader ${CMAKE_BINARY_DIR}/generated/dorvexa_qmlcache_loader.cpp)
    add_custom_command(OUTPUT ${loader}
      COMMAND Qt6::qmlcachegen --resource-name qmlcache_dorvexa -o ${loader} @${list}
      DEPENDS ${list} Qt6::qmlcachegen
      COMMENT "Generating the look-up of the compiled QML"
      VERBATIM)
    target_sources(dorvexa_qml_resources PRIVATE ${loader})
    target_link_libraries(dorvexa_qml_resources PRIVATE Qt6::Qml)
  endif()
  set_target_properties(dorvexa_qml_resources PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
endfunction()

# Links every module into an executable and keeps every QML module.
function(dorvexa_link_modules target)
  get_property(modules GLOBAL PROPERTY DORVEXA_MODULES)
  dorvexa_qml_registrations(gen)
  dorvexa_qml_resources(resources)
  target_sources(${target} PRIVATE ${gen} $<TARGET_OBJECTS:${resources}>)
  target_link_libraries(${target} PRIVATE ${modules})
endfunction()

# Walks the link closure of the given targets. Sets <shared> to the external
# libraries a consumer may link again (shared or header-only) and <inside> to
# what a static link of the targets copies in (our targets, static archives).
function(_dorvexa_link_closure shared inside)
  set(queue ${ARGN})
  set(seen)
  set(out_shared)
  set(out_inside)
  while(queue)
    list(POP_FRONT queue item)
    if(item MATCHES "^\\$<LINK_ONLY:([^$<>]*)>$")
      set(item "${CMAKE_MATCH_1}")
    endif()
    # Generator expressions (object files of QML modules, config switches)
    # and the directory markers of cross-directory links stay with the archive.
    if(item STREQUAL "" OR item MATCHES "^\\$<" OR item MATCHES "^::@" OR item IN_LIST seen)
      continue()
    endif()
    list(APPEND seen "${item}")
    if(TARGET ${item})
      get_target_property(imported ${item} IMPORTED)
      get_target_property(type ${item} TYPE)
      if(imported AND type STREQUAL "STATIC_LIBRARY")
        list(APPEND out_inside ${item})
      elseif(imported)
        list(APPEND out_shared ${item})
      else()
        list(APPEND out_inside ${item})
        foreach(prop LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
          get_target_property(deps ${item} ${prop})
          if(deps)
            list(APPEND queue ${deps})
          endif()
        endforeach()
      endif()
    elseif(item MATCHES "\\.a$")
      list(APPEND out_inside "${item}")
    else()
      list(APPEND out_shared "${item}")
    endif()
  endwhile()
  set(${shared} ${out_shared} PARENT_SCOPE)
  set(${inside} ${out_inside} PARENT_SCOPE)
endfunction()

# The tests link the app once: one shared library holds every module and the
# test support, so each test program links only its own objects against it.
# The app and the benchmarks keep linking the modules statically.
function(dorvexa_test_library)
  get_property(modules GLOBAL PROPERTY DORVEXA_MODULES)
  set(lib dorvexa_test_app)
  dorvexa_qml_registrations(gen)
  dorvexa_qml_resources(resources)
  add_library(${lib} SHARED ${gen} $<TARGET_OBJECTS:${resources}>)
  # The media code is linked in and is the backend from the start (the app
  # loads it as a module).
  target_sources(${lib} PRIVATE ${PROJECT_SOURCE_DIR}/src/media/media_linked.cpp)
  set(parts ${modules} dorvexa_media_code dorvexa_test_support)
  # Every object of the archives goes in, used by the library or not: the
  # tests call into all of it. Each archive is named once inside the
  # whole-archive span; where CMake repeats it for ordering, it adds nothing.
  set(whole)
  foreach(p IN LISTS parts)
    list(APPEND whole $<TARGET_FILE:${p}>)
  endforeach()
  target_link_libraries(${lib} PRIVATE -Wl,--whole-archive ${whole} -Wl,--no-whole-archive ${parts})
  # The programs compile against the parts' headers and link the shared
  # libraries the parts use, without the parts' archives.
  _dorvexa_link_closure(shared inside ${parts})
  foreach(p IN LISTS inside)
    target_include_directories(${lib} INTERFACE $<TARGET_PROPERTY:${p},INTERFACE_INCLUDE_DIRECTORIES>)
    target_compile_definitions(${lib} INTERFACE $<TARGET_PROPERTY:${p},INTERFACE_COMPILE_DEFINITIONS>)
  endforeach()
  target_link_libraries(${lib} INTERFACE ${shared})
  set_property(GLOBAL PROPERTY DORVEXA_TEST_LIBRARY_PARTS ${inside})

  # One precompiled header of Qt, QCoro and the standard library for every
  # test program: parsing them took near half of a test's compile. GCC uses it
  # only where the macros it reads are the same, so each program gets the same
  # QtTest folder macros (no test finds its data through them).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    set(anchor ${CMAKE_BINARY_DIR}/generated/dorvexa_test_pch.cpp)
    file(WRITE ${anchor} "")
    add_library(dorvexa_test_pch OBJECT ${anchor})
    target_link_libraries(dorvexa_test_pch PRIVATE ${lib} Qt6::Test)
    dorvexa_warnings(dorvexa_test_pch)
    _dorvexa_test_macros(dorvexa_test_pch)
    target_precompile_headers(dorvexa_test_pch PRIVATE
      <QtCore> <QtGui> <QtNetwork> <QtQml> <QtQuick> <QtQuickControls2> <QtTest>
      <QCoroTask> <QCoroNetworkReply> <QCoroSignal> <QCoroTimer>
      <functional> <memory> <optional> <source_location>
      # Last: QTEST_MAIN registers the test with its folder's program.
      ${PROJECT_SOURCE_DIR}/tests/support/test_registry.h)
  endif()
endfunction()

function(_dorvexa_test_macros target)
  set_target_properties(${target} PROPERTIES QT_TESTCASE_BUILDDIR ${CMAKE_BINARY_DIR}/tests)
  target_compile_options(${target} PRIVATE -UQT_TESTCASE_SOURCEDIR)
endfunction()

# Any test can start GStreamer: a sound plays when a chat message or a call
# comes in. LSan's thread scan at exit sometimes trips over the thread-local
# blocks of its plugins (a bogus DTLS range) and crashes, so no test scans
# thread-local storage. That can only add reports, never hide a leak.
set(DORVEXA_TEST_LSAN "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0:use_tls=0")

# A QtTest test, run by CTest offscreen. The tests of one folder are linked
# into one program (tests_<folder>, made at the folder's first test): each
# source keeps its QTEST_MAIN, which registers the test under its file name
# (test_registry.h), and the program runs the test its first argument names.
# One program per folder links a tenth as often, and the unity build compiles
# a folder's tests as one unit, so a name two of them define clashes at
# compile time instead of linking to the wrong one. A target named like the
# test builds its folder's program, so `--target test_x` still works.
#   dorvexa_test(<name> SOURCES ... [LIBS ...] [ENV ...] [WRAPPER cmd...]
#                [DEFINITIONS ...])
function(dorvexa_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;ENV;WRAPPER;DEFINITIONS" ${ARGN})
  dorvexa_test_program(program)
  target_sources(${program} PRIVATE ${T_SOURCES})
  # What the shared library already holds is not linked a second time.
  get_property(inside GLOBAL PROPERTY DORVEXA_TEST_LIBRARY_PARTS)
  set(libs)
  foreach(l IN LISTS T_LIBS)
    if(NOT l IN_LIST inside)
      list(APPEND libs ${l})
    endif()
  endforeach()
  target_link_libraries(${program} PRIVATE ${libs})
  target_compile_definitions(${program} PRIVATE ${T_DEFINITIONS})
  # The test's key is the file name of its first source, where QTEST_MAIN is.
  set(key)
  foreach(src IN LISTS T_SOURCES)
    if(src MATCHES "\\.cpp$")
      get_filename_component(key ${src} NAME_WE)
      break()
    endif()
  endforeach()
  add_custom_target(${name} DEPENDS ${program})
  add_test(NAME ${name} COMMAND ${T_WRAPPER} $<TARGET_FILE:${program}> ${key})
  set_tests_properties(${name} PROPERTIES
    TIMEOUT 600
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_QUICK_CONTROLS_STYLE=Material;LANG=C.UTF-8;${DORVEXA_TEST_LSAN};${T_ENV}")
endfunction()

# Sets <out> to the test program of the current folder, made on first use.
function(dorvexa_test_program out)
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "_" rel "${rel}")
  set(program tests_${rel})
  set(${out} ${program} PARENT_SCOPE)
  if(TARGET ${program})
    return()
  endif()
  qt_add_executable(${program})
  dorvexa_warnings(${program})
  target_link_libraries(${program} PRIVATE dorvexa_test_app dorvexa_test_main)
  _dorvexa_test_macros(${program})
  if(TARGET dorvexa_test_pch)
    target_precompile_headers(${program} REUSE_FROM dorvexa_test_pch)
    # The moc file of a test is empty: loading the header would cost more
    # than it saves.
    set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${program}_autogen/mocs_compilation.cpp
      TARGET_DIRECTORY ${program} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  else()
    target_compile_options(${program} PRIVATE -include ${PROJECT_SOURCE_DIR}/tests/support/test_registry.h)
  endif()
  if(DORVEXA_UNITY)
    set_target_properties(${program} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 0)
    target_compile_options(${program} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endif()
  # A test is never deployed: no scan of its QML imports for an installer.
  set_target_properties(${program} PROPERTIES QT_QML_MODULE_NO_IMPORT_SCAN TRUE)
endfunction()
