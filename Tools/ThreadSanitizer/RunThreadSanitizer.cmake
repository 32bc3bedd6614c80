# cmake -DSOURCE_DIR=<repo> -DBUILD_DIR=<dir> -DPROGRAM=<program> [-DWHAT=<text>] -P RunThreadSanitizer.cmake
# Builds one program of the thread-sanitizer build (SubstanceSystemTsanTests, CacheTsanTests) with
# clang-14 and runs it; a data race or a lock-order inversion fails the test. The programs share
# one build folder (their ctests hold one resource lock), so the foundation compiles once.
if(NOT PROGRAM)
  message(FATAL_ERROR "RunThreadSanitizer.cmake needs -DPROGRAM=<program>")
endif()
if(NOT WHAT)
  set(WHAT "${PROGRAM}")
endif()
if(NOT EXISTS "${BUILD_DIR}/build.ninja")
  # The compiler cache serves the foundation's sources from one build to the next.
  find_program(_ccache ccache)
  set(_launcher)
  if(_ccache)
    set(_launcher -DCMAKE_CXX_COMPILER_LAUNCHER=${_ccache})
  endif()
  execute_process(COMMAND "${CMAKE_COMMAND}" -S "${SOURCE_DIR}/Tools/ThreadSanitizer" -B "${BUILD_DIR}" -G Ninja
                          -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=Debug -DORBEL_SOURCE_DIR=${SOURCE_DIR} ${_launcher}
                  RESULT_VARIABLE _rc)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "configuring the thread-sanitizer build failed")
  endif()
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" --build "${BUILD_DIR}" -j 2 --target "${PROGRAM}" RESULT_VARIABLE _rc)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "building the thread-sanitizer program ${PROGRAM} failed")
endif()
set(ENV{TSAN_OPTIONS} "halt_on_error=1 second_deadlock_stack=1 exitcode=66")
execute_process(COMMAND "${BUILD_DIR}/${PROGRAM}" RESULT_VARIABLE _rc)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "${WHAT} failed under the thread sanitizer (exit ${_rc})")
endif()
