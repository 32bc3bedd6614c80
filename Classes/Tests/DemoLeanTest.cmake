# A headless run of the demo with the recorded press on the pad's right button: the rider's
# animation component cross-fades to "Lean" as the turn starts and back to "Idle" as it ends,
# the "Lean" clip's event calls the rider script's "Leaned" with 40 once, 0.25 s into the lean,
# and at frame 300 the front bone holds the idle pose's 20 degrees again.
#   cmake -DPLAYER=<path> -DOUT=<dir> -DRIGHT_PRESS=<input file> -P DemoLeanTest.cmake
set(home "${OUT}/home-demo-lean")
file(REMOVE_RECURSE "${home}")

include("${CMAKE_CURRENT_LIST_DIR}/PlayerRun.cmake")

run_player_in_home(out "${home}" --frames 310 --input "${RIGHT_PRESS}")
foreach(unwanted "could not be played" "must be marked as Legacy" "Exception" "Failed to call AnimationEvent")
  expect_no("${out}${out_err}" "${unwanted}")
endforeach()
expect("${out}" "DemoRider leans at frame 23\n")
expect("${out}" "DemoRider stops leaning at frame 33\n")
expect("${out}" "DemoRider front bone angle at frame 300: 20.0\n")
string(REGEX MATCHALL "DemoRider leaned 40.0\n" leaned "${out}")
list(LENGTH leaned leaned_count)
if(NOT leaned_count EQUAL 1)
  message(FATAL_ERROR "expected \"DemoRider leaned 40.0\" once, found it ${leaned_count} times in:\n${out}")
endif()
