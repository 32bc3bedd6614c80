# Headless runs of the demo at both device levels: the rider's script writes the best distance on
# the screen's GUI text title at start, and a tap on the title is found through the camera's GUI
# layer and reported once; a press on the direction pad, away from the title, reports nothing.
#   cmake -DPLAYER=<path> -DOUT=<dir> -DTAP=<input file> -DRIGHT_PRESS=<input file> -P DemoTitleTapTest.cmake
set(home "${OUT}/home-demo-title")
file(REMOVE_RECURSE "${home}")

include("${CMAKE_CURRENT_LIST_DIR}/PlayerRun.cmake")

foreach(api 2 3)
  run_player_in_home(out "${home}" --frames 40 --api ${api} --input "${TAP}")
  expect_no("${out}${out_err}" "Exception")
  string(REGEX MATCHALL "DemoRider title tapped" taps "${out}")
  list(LENGTH taps count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "ES ${api}: ${count} taps on the title, not one")
  endif()
endforeach()

run_player_in_home(pad "${home}" --frames 40 --input "${RIGHT_PRESS}")
expect_no("${pad}" "DemoRider title tapped")
