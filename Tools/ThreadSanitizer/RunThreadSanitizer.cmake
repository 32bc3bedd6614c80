# cmake -DSOURCE_DIR=<repo> -DBUILD_DIR=<dir> -DPROGRAM=<program> [-DWHAT=<text>]
#       [-DENGINE=<path of the program in the build>] [-DFILTER=<test filter>] [-DSTEP=build|run]
#       -P RunThreadSanitizer.cmake
# Builds one program of the thread-sanitizer build (SubstanceSystemTsanTests, CacheTsanTests) with
# clang-14 and runs it; a data race or a lock-order inversion fails the test. The programs share
# one build folder (their ctests hold one resource lock), so the foundation compiles once.
# With ENGINE the program is a test program of the engine's own build instead (the threaded
# suites that need the engine above the foundation): the whole project is configured with the
# thread sanitizer in BUILD_DIR and only that program's libraries are built, at -O0: the suite runs
# in seconds either way, and the engine's libraries compile in about three fifths of -O1's time.
if(NOT PROGRAM)
  message(FATAL_ERROR "RunThreadSanitizer.cmake needs -DPROGRAM=<program>")
endif()
if(NOT WHAT)
  set(WHAT "${PROGRAM}")
endif()
# STEP=build configures and builds the program only (a build target of the tree whose test runs
# it), STEP=run runs the built program only; without STEP both, one after the other.
set(_path "${BUILD_DIR}/${PROGRAM}")
if(ENGINE)
  set(_path "${BUILD_DIR}/${ENGINE}")
endif()
if(STEP STREQUAL "run")
  if(NOT EXISTS "${_path}")
    message(FATAL_ERROR "the thread-sanitizer program ${_path} is not built: build the tree first")
  endif()
elseif(NOT EXISTS "${BUILD_DIR}/build.ninja")
  # The compiler cache serves the foundation's sources from one build to the next.
  find_program(_ccache ccache)
  set(_launcher)
  if(_ccache)
    set(_launcher -DCMAKE_CXX_COMPILER_LAUNCHER=${_ccache})
  endif()
  if(ENGINE)
    execute_process(COMMAND "${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${BUILD_DIR}" -G Ninja
                            -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=Debug
                            -DCMAKE_C_FLAGS_DEBUG=-gline-tables-only -DCMAKE_CXX_FLAGS_DEBUG=-gline-tables-only
                            -DORBEL_THREAD_SANITIZE=ON -DORBEL_BUILD_BENCHMARKS=OFF -DORBEL_BATCH=ON -DORBEL_PCH=ON
                            -DORBEL_WHOLE_TEST_PROGRAMS=ON -DORBEL_THREAD_SANITIZE_OPTIMIZE=-O0
                    OUTPUT_QUIET RESULT_VARIABLE _rc)
  else()
    execute_process(COMMAND "${CMAKE_COMMAND}" -S "${SOURCE_DIR}/Tools/ThreadSanitizer" -B "${BUILD_DIR}" -G Ninja
                            -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=Debug -DORBEL_SOURCE_DIR=${SOURCE_DIR} ${_launcher}
                    RESULT_VARIABLE _rc)
  endif()
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "configuring the thread-sanitizer build failed")
  endif()
endif()
if(NOT STEP STREQUAL "run")
  execute_process(COMMAND "${CMAKE_COMMAND}" --build "${BUILD_DIR}" -j 2 --target "${PROGRAM}" RESULT_VARIABLE _rc)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "building the thread-sanitizer program ${PROGRAM} failed")
  endif()
endif()
if(STEP STREQUAL "build")
  return()
endif()
set(ENV{TSAN_OPTIONS} "halt_on_error=1 second_deadlock_stack=1 exitcode=66")
set(_arguments)
if(FILTER)
  set(_arguments "--gtest_filter=${FILTER}")
endif()
execute_process(COMMAND "${_path}" ${_arguments} RESULT_VARIABLE _rc)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "${WHAT} failed under the thread sanitizer (exit ${_rc})")
endif()
