include("${CMAKE_CURRENT_LIST_DIR}/OrbelBatching.cmake")

# Which tests a configuration builds: all of them, or (ORBEL_NOSAN_TESTS_ONLY) only those
# labelled nosan, which cannot run under the sanitizers; a sanitizer build (ORBEL_SANITIZE)
# leaves the nosan ones out. So one run under the sanitizers plus one plain run of the nosan
# set covers the suite, and neither builds what the other runs.
option(ORBEL_NOSAN_TESTS_ONLY "Build only the tests labelled nosan" OFF)

# orbel_tests_wanted(<out-var> [NOSAN]): sets <out-var> to whether this configuration builds
# tests of that kind (NOSAN: tests that cannot run under the sanitizers).
function(orbel_tests_wanted out)
  cmake_parse_arguments(ARG "NOSAN" "" "" ${ARGN})
  if(NOT ORBEL_BUILD_TESTS)
    set(_wanted FALSE)
  elseif(ARG_NOSAN)
    if(ORBEL_SANITIZE)
      set(_wanted FALSE)
    else()
      set(_wanted TRUE)
    endif()
  elseif(ORBEL_NOSAN_TESTS_ONLY)
    set(_wanted FALSE)
  else()
    set(_wanted TRUE)
  endif()
  set(${out} ${_wanted} PARENT_SCOPE)
endfunction()

# orbel_module(<Name> [DEPENDS <targets...>] [PRIVATE_DEPENDS <targets...>] [UNBATCHED <files...>])
# Declares the static library of one module folder: every .cpp below the folder except
# those under a Tests/ folder and the script glue under its Bindings/ folder, which compiles
# into the bindings library above every module (ScriptAssemblies/CMakeLists.txt). The folder's parent is the include root, so code includes
# "<Module>/<Area>/Header.h". UNBATCHED lists sources that clash with others of the module
# in a batched build (see OrbelBatching.cmake) and are compiled on their own.
function(orbel_module name)
  cmake_parse_arguments(ARG "" "" "DEPENDS;PRIVATE_DEPENDS;UNBATCHED" ${ARGN})
  file(GLOB_RECURSE _sources CONFIGURE_DEPENDS
       "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.c")
  list(FILTER _sources EXCLUDE REGEX "/(Tests|Bindings)/")
  add_library(${name} STATIC ${_sources})
  get_filename_component(_root "${CMAKE_CURRENT_SOURCE_DIR}" DIRECTORY)
  target_include_directories(${name} PUBLIC "${_root}")
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS} Threads::Threads PRIVATE ${ARG_PRIVATE_DEPENDS})
  if(ARG_UNBATCHED)
    orbel_unbatched(${name} ${ARG_UNBATCHED})
  endif()
endfunction()

# orbel_module_tests(<Name> [DEPENDS <targets...>] [LABELS <labels...>] [UNBATCHED <files...>]
#                    [NOSAN_SOURCES <files...>])
# LABELS nosan keeps tests out of the sanitizer build (`make test-asan` skips that label), for
# tests that host a runtime with its own signal handling and collector.
# One GoogleTest executable per module from the folder's Tests/*.cpp, linked with TestSupport
# (Runtime/TestSupport/: the log capture, temporary folders, the device rule); CTest names each
# test "<Name>.<Suite>.<Case>" so a module's tests can be picked with -R. UNBATCHED as for
# orbel_module(). NOSAN_SOURCES (test files of the folder) go into a second program,
# <Name>NosanTests, labelled nosan, with the same dependencies and test prefix: a module whose
# tests mostly run under the sanitizers keeps the few that host the script runtime apart.
function(orbel_module_tests name)
  cmake_parse_arguments(ARG "" "" "DEPENDS;LABELS;UNBATCHED;NOSAN_SOURCES" ${ARGN})
  if(NOT ORBEL_BUILD_TESTS)
    return()
  endif()
  file(GLOB_RECURSE _sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/Tests/*.cpp")
  if(NOT _sources)
    return()
  endif()
  set(_nosan_sources "")
  foreach(_f IN LISTS ARG_NOSAN_SOURCES)
    get_filename_component(_abs "${_f}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    list(REMOVE_ITEM _sources "${_abs}")
    list(APPEND _nosan_sources "${_abs}")
  endforeach()
  # A list would be split on its way through test discovery, so each test carries one label:
  # the one asked for, else the module's name.
  if(ARG_LABELS)
    list(GET ARG_LABELS 0 _label)
  else()
    set(_label ${name})
  endif()
  _orbel_test_program(${name} ${name}Tests "${_label}" "${_sources}" "${ARG_DEPENDS}" "${ARG_UNBATCHED}")
  if(_nosan_sources)
    _orbel_test_program(${name} ${name}NosanTests nosan "${_nosan_sources}" "${ARG_DEPENDS}" "${ARG_UNBATCHED}")
  endif()
endfunction()

# The tests of one GoogleTest program. With ORBEL_WHOLE_TEST_PROGRAMS, one test for the whole
# program, "<prefix>.<suffix>": one process start (and one sanitizer or script runtime start-up)
# instead of one per case; the program's output names the failing cases, and one case runs alone
# with the program's --gtest_filter. Without it, one test per case, "<prefix>.<Suite>.<Case>".
option(ORBEL_WHOLE_TEST_PROGRAMS "Register each test program as one test instead of one test per case" OFF)
function(orbel_register_test_program target prefix suffix label)
  if(ORBEL_WHOLE_TEST_PROGRAMS)
    add_test(NAME "${prefix}.${suffix}" COMMAND ${target} WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")
    set_tests_properties("${prefix}.${suffix}" PROPERTIES LABELS "${label}")
  else()
    gtest_discover_tests(${target} TEST_PREFIX "${prefix}." DISCOVERY_MODE PRE_TEST
                         WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}"
                         PROPERTIES LABELS "${label}")
  endif()
endfunction()

function(_orbel_test_program name target label sources depends unbatched)
  if(label STREQUAL "nosan")
    orbel_tests_wanted(_wanted NOSAN)
  else()
    orbel_tests_wanted(_wanted)
  endif()
  # Tests this configuration leaves to the other run still get their program, so the module's
  # own additions to it work, but it is not built and its tests are not listed.
  if(_wanted)
    add_executable(${target} ${sources})
  else()
    add_executable(${target} EXCLUDE_FROM_ALL ${sources})
  endif()
  target_link_libraries(${target} PRIVATE ${name} ${depends} TestSupport GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${target} PRIVATE
    ORBEL_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}/Tests"
    ORBEL_BINARY_DIR="${CMAKE_BINARY_DIR}")
  if(_wanted)
    string(REPLACE "${name}" "" _suffix "${target}")
    orbel_register_test_program(${target} ${name} ${_suffix} ${label})
  endif()
  if(unbatched)
    orbel_unbatched(${target} ${unbatched})
  endif()
endfunction()

# The fuzzers' coverage instrumentation serves only code a fuzzer runs: the module libraries. A
# test program's own sources (its cases, their fixtures and writers) compile without it, which
# takes about a quarter off their compile time and their comparisons' run time; the libraries they
# link keep it. Every program that links the test framework counts, and the test framework's
# precompiled header with them, since a precompiled header serves only objects compiled as it was.
function(orbel_uninstrument_test_programs)
  if(NOT ORBEL_FUZZERS)
    return()
  endif()
  orbel_targets_below(_targets "${CMAKE_SOURCE_DIR}")
  foreach(_t IN LISTS _targets)
    get_target_property(_type ${_t} TYPE)
    get_target_property(_imported ${_t} IMPORTED)
    if(_type STREQUAL "EXECUTABLE" AND NOT _imported)
      _orbel_links_gtest(${_t} _tests)
      if(_tests OR _t STREQUAL "OrbelTestHeaders")
        get_target_property(_options ${_t} COMPILE_OPTIONS)
        if(_options)
          list(REMOVE_ITEM _options -fsanitize=fuzzer-no-link)
          set_property(TARGET ${_t} PROPERTY COMPILE_OPTIONS ${_options})
        endif()
      endif()
    endif()
  endforeach()
endfunction()

# orbel_benchmark(<Name> SOURCES <files...> DEPENDS <targets...>)
function(orbel_benchmark name)
  if(NOT ORBEL_BUILD_BENCHMARKS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} benchmark::benchmark benchmark::benchmark_main)
endfunction()

