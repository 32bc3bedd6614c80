# Headless runs of the demo's first frames with a tap, and without: the tap gives exactly the
# expected lines of the script it reaches, in order, and the run without it none of them.
#   cmake -DPLAYER=<path> -DOUT=<dir> -DTAP=<input file> -DLINES=<regex of one line>
#         -DEXPECTED=<a;b;...> -P DemoTapTest.cmake
get_filename_component(tap_name "${TAP}" NAME_WE)
set(home "${OUT}/home-demo-${tap_name}")
file(REMOVE_RECURSE "${home}")

include("${CMAKE_CURRENT_LIST_DIR}/PlayerRun.cmake")

run_player_in_home(out "${home}" --frames 30 --input "${TAP}")
string(REGEX MATCHALL "${LINES}" heard "${out}")
if(NOT heard STREQUAL EXPECTED)
  message(FATAL_ERROR "the tap gave \"${heard}\", not \"${EXPECTED}\":\n${out}")
endif()
run_player_in_home(out "${home}" --frames 30)
if(out MATCHES "${LINES}")
  message(FATAL_ERROR "lines of the tap without it:\n${out}")
endif()
