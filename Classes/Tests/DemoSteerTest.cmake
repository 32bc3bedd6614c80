# Headless runs of the demo steered by the keyboard: holding "right" from frame 20 to frame 40
# turns the rider clockwise through the input's horizontal axis, which rises to 1 and falls back
# by a tenth a frame at 30 frames a second; a run without input does not turn it.
#   cmake -DPLAYER=<path> -DOUT=<dir> -P DemoSteerTest.cmake
set(home "${OUT}/home-demo-steer")
file(REMOVE_RECURSE "${home}")

include("${CMAKE_CURRENT_LIST_DIR}/PlayerRun.cmake")

# The rider's z rotation at frame 100 of a run.
function(rotation_at_frame_100 result)
  run_player_in_home(out "${home}" --frames 100 ${ARGN})
  string(REGEX MATCH "DemoRider frame 100: position \\([^)]*\\), rotation \\(0\\.0, 0\\.0, ([0-9.]+)\\)" found "${out}")
  if(NOT found)
    message(FATAL_ERROR "no rotation at frame 100 in\n${out}")
  endif()
  set(${result} "${CMAKE_MATCH_1}" PARENT_SCOPE)
  set(${result}_out "${out}" PARENT_SCOPE)
endfunction()

file(WRITE "${OUT}/demo-steer-right.input" "frame 20 key down right\nframe 40 key up right\n")
rotation_at_frame_100(held --input "${OUT}/demo-steer-right.input")
rotation_at_frame_100(none)

if(NOT none STREQUAL "0.0")
  message(FATAL_ERROR "without input the rider turned to ${none}")
endif()
expect("${held_out}" "DemoRider turns right at frame ")
expect("${held_out}" "DemoRider stops turning at frame ")
# Twenty frames held give about 20 frames' worth of full turns at 2 degrees a frame, counting the
# rise and the fall of the axis: 40 degrees clockwise, about 320.
if(held LESS 310 OR held GREATER 330)
  message(FATAL_ERROR "holding right turned the rider to ${held}, not about 320 (the run without input: ${none})")
endif()
