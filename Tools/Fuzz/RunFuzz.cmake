# cmake -DFUZZER=<exe> -DBUILD_DIR=<dir> -DSEED_TOOL=<exe> -DRUNS=<n> [-DSEED_ARGS=<a|b>]
#       [-DMAX_LEN=<bytes>] [-DSECONDS=<s>] [-DRSS_MB=<mb>] [-DUNIT_TIMEOUT=<s>] [-DFLAGS=<-a|-b>]
#       [-DCORPUS=<dir>] -P RunFuzz.cmake
# Writes the seed corpus and runs the fuzzer (built by the sanitizer tree) for a bounded time
# (SECONDS, default 10; 0: RUNS alone bounds it); an input running longer than UNIT_TIMEOUT
# seconds counts as a hang. FLAGS are more of the fuzzer's own options. The defaults are those of
# the serialized-file fuzzer; a finding is written into BUILD_DIR.
# With CORPUS (the long runs of `make fuzz`, LongFuzz.cmake) SECONDS alone bounds the run and what
# it finds is kept: the seeds are written afresh beside CORPUS, the inputs that reach new code are
# added to CORPUS, which stays from run to run, the fuzzer's output goes to BUILD_DIR/long-run.log
# and the run's figures are printed (inputs run and a second, coverage at its start and its end,
# the corpus).
cmake_minimum_required(VERSION 3.20)
if(NOT MAX_LEN)
  set(MAX_LEN 4096)
endif()
if(NOT DEFINED SECONDS)
  set(SECONDS 10)
endif()
if(CORPUS AND NOT SECONDS GREATER 0)
  message(FATAL_ERROR "a long run (CORPUS) wants SECONDS above 0")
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
string(REPLACE "|" ";" _flags "${FLAGS}")
set(_seeds "${BUILD_DIR}/corpus")
set(_corpora "${_seeds}")
set(_runs -runs=${RUNS})
if(CORPUS)
  # The first folder takes what the run finds; the seeds are read only.
  set(_seeds "${BUILD_DIR}/seeds")
  set(_corpora "${CORPUS}" "${_seeds}")
  set(_runs)
  file(MAKE_DIRECTORY "${CORPUS}")
endif()
file(REMOVE_RECURSE "${_seeds}")
file(MAKE_DIRECTORY "${_seeds}")
execute_process(COMMAND "${SEED_TOOL}" "${_seeds}" ${_seed_args} RESULT_VARIABLE _rc)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "seed corpus failed: ${_rc}")
endif()
set(_command "${FUZZER}" ${_runs} ${_total_time} -rss_limit_mb=${RSS_MB} -max_len=${MAX_LEN} ${_unit_timeout} ${_flags}
             "-artifact_prefix=${BUILD_DIR}/")
if(NOT CORPUS)
  execute_process(COMMAND ${_command} ${_corpora} RESULT_VARIABLE _rc)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "the fuzzer found a fault (exit ${_rc})")
  endif()
  return()
endif()

get_filename_component(_name "${FUZZER}" NAME)
set(_log "${BUILD_DIR}/long-run.log")
message("fuzz: ${_name}: ${SECONDS} s on ${CORPUS}")
execute_process(COMMAND ${_command} -print_final_stats=1 ${_corpora} RESULT_VARIABLE _rc OUTPUT_FILE "${_log}" ERROR_FILE "${_log}")

# libFuzzer's status lines ("#<inputs> <event> cov: <edges> ft: <features> corp: <inputs>/<size>
# ...") and final statistics ("stat::<name>: <value>").
file(STRINGS "${_log}" _status REGEX "^#[0-9]+[ \t]+[A-Za-z]+ +cov: ")
file(STRINGS "${_log}" _stats REGEX "^stat::")
function(_figure line regex out)
  set(${out} "?" PARENT_SCOPE)
  if(line MATCHES "${regex}")
    set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
  endif()
endfunction()
set(_first "")
set(_last "")
if(_status)
  list(GET _status 0 _first)
  list(GET _status -1 _last)
endif()
_figure("${_first}" "cov: ([0-9]+)" _cov_start)
_figure("${_first}" "ft: ([0-9]+)" _ft_start)
_figure("${_last}" "cov: ([0-9]+)" _cov_end)
_figure("${_last}" "ft: ([0-9]+)" _ft_end)
_figure("${_last}" "corp: ([0-9]+/[0-9]+[A-Za-z]*)" _corpus)
_figure("${_stats}" "number_of_executed_units: *([0-9]+)" _units)
_figure("${_stats}" "average_exec_per_sec: *([0-9]+)" _rate)
_figure("${_stats}" "new_units_added: *([0-9]+)" _new)
_figure("${_stats}" "peak_rss_mb: *([0-9]+)" _rss)
file(GLOB _kept "${CORPUS}/*")
list(LENGTH _kept _kept)
message("fuzz: ${_name}: ${_units} inputs run, ${_rate} a second; coverage ${_cov_start} -> ${_cov_end} edges "
        "(${_ft_start} -> ${_ft_end} features); corpus ${_corpus} in use, ${_new} new, ${_kept} kept in ${CORPUS}; "
        "peak ${_rss} MB")
if(NOT _rc EQUAL 0)
  # The report's end: the fault, its stack and where the input that shows it was written (read
  # as text: a report's brackets would bind a list's lines together).
  file(READ "${_log}" _text)
  string(LENGTH "${_text}" _length)
  if(_length GREATER 8000)
    math(EXPR _from "${_length} - 8000")
    string(SUBSTRING "${_text}" ${_from} -1 _text)
    string(FIND "${_text}" "\n" _line)
    math(EXPR _line "${_line} + 1")
    string(SUBSTRING "${_text}" ${_line} -1 _text)
  endif()
  message("${_text}")
  message(FATAL_ERROR "fuzz: ${_name} found a fault (exit ${_rc}): the input is in ${BUILD_DIR}, the whole output in ${_log}")
endif()
