# cmake -DSOURCE_DIR=<repo> -DBUILD_DIR=<dir> -DSEED_TOOL=<exe> -DRUNS=<n> -P RunFuzz.cmake
# Writes the seed corpus, builds the fuzzer with clang-14 and runs it for a bounded time.
file(REMOVE_RECURSE "${BUILD_DIR}/corpus")
file(MAKE_DIRECTORY "${BUILD_DIR}/corpus")
execute_process(COMMAND "${SEED_TOOL}" "${BUILD_DIR}/corpus" RESULT_VARIABLE _rc)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "seed corpus failed: ${_rc}")
endif()
if(NOT EXISTS "${BUILD_DIR}/project/build.ninja")
  execute_process(COMMAND "${CMAKE_COMMAND}" -S "${SOURCE_DIR}/Tools/Fuzz/Project" -B "${BUILD_DIR}/project" -G Ninja
                          -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=Debug -DORBEL_SOURCE_DIR=${SOURCE_DIR}
                  RESULT_VARIABLE _rc)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "configuring the fuzzer failed")
  endif()
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" --build "${BUILD_DIR}/project" -j 2 RESULT_VARIABLE _rc)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "building the fuzzer failed")
endif()
execute_process(COMMAND "${BUILD_DIR}/project/SerializedFileFuzzer" -runs=${RUNS} -max_total_time=10 -rss_limit_mb=1024
                        -max_len=4096 "${BUILD_DIR}/corpus"
                RESULT_VARIABLE _rc)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "the fuzzer found a fault (exit ${_rc})")
endif()
