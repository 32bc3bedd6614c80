# cmake -DFUZZER=<exe> -DBUILD_DIR=<dir> -DSEED_TOOL=<exe> -DRUNS=<n> [-DSEED_ARGS=<a|b>]
#       [-DMAX_LEN=<bytes>] [-DSECONDS=<s>] [-DRSS_MB=<mb>] [-DUNIT_TIMEOUT=<s>] -P RunFuzz.cmake
# Writes the seed corpus and runs the fuzzer (built by the sanitizer tree) for a bounded time
# (SECONDS, default 10; 0: RUNS alone bounds it); an input running longer than UNIT_TIMEOUT
# seconds counts as a hang. The defaults are those of the serialized-file fuzzer; a finding is
# written into BUILD_DIR.
if(NOT MAX_LEN)
  set(MAX_LEN 4096)
endif()
if(NOT DEFINED SECONDS)
  set(SECONDS 10)
endif()
set(_total_time)
if(SECONDS GREATER 0)
  set(_total_time -max_total_time=${SECONDS})
endif()
if(NOT RSS_MB)
  set(RSS_MB 1024)
endif()
set(_unit_timeout)
if(UNIT_TIMEOUT)
  set(_unit_timeout -timeout=${UNIT_TIMEOUT})
endif()
string(REPLACE "|" ";" _seed_args "${SEED_ARGS}")
file(REMOVE_RECURSE "${BUILD_DIR}/corpus")
file(MAKE_DIRECTORY "${BUILD_DIR}/corpus")
execute_process(COMMAND "${SEED_TOOL}" "${BUILD_DIR}/corpus" ${_seed_args} RESULT_VARIABLE _rc)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "seed corpus failed: ${_rc}")
endif()
execute_process(COMMAND "${FUZZER}" -runs=${RUNS} ${_total_time} -rss_limit_mb=${RSS_MB}
                        -max_len=${MAX_LEN} ${_unit_timeout} "-artifact_prefix=${BUILD_DIR}/" "${BUILD_DIR}/corpus"
                RESULT_VARIABLE _rc)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "the fuzzer found a fault (exit ${_rc})")
endif()
