# Headless runs of the demo with a finger on its direction pad: the repository's recorded press on
# the right button turns the rider right, a press on the left button turns it left, and a finger
# beside the pad or no finger at all turns it nowhere. The rider turns 2 degrees a frame (the
# level's value) for as long as the pad holds the direction: the press lasts 10 frames.
#   cmake -DPLAYER=<path> -DOUT=<dir> -DRIGHT_PRESS=<input file> -P DemoPadTest.cmake
set(home "${OUT}/home-demo-pad")
file(REMOVE_RECURSE "${home}")

include("${CMAKE_CURRENT_LIST_DIR}/PlayerRun.cmake")

function(run_pad result)
  run_player_in_home(out "${home}" --frames 60 ${ARGN})
  # The controls start without warnings or errors of their own.
  foreach(unwanted "TouchController" "destroying" "corrupted" "Exception")
    expect_no("${out}${out_err}" "${unwanted}")
  endforeach()
  set(${result} "${out}" PARENT_SCOPE)
endfunction()

# A finger held from frame 20 to frame 30 at a view point (y down from the top of the 960 x 640
# view): the pad's buttons show 100 pixels apart around screen pixel (160, 160).
function(press name x y)
  file(WRITE "${OUT}/demo-pad-${name}.input" "frame 20 touch 0 began ${x} ${y}\nframe 30 touch 0 ended ${x} ${y}\n")
endfunction()
press(left 60 480)
press(beside 480 320)

run_pad(right --input "${RIGHT_PRESS}")
expect("${right}" "DemoRider turns right at frame ")
expect("${right}" "DemoRider stops turning at frame ")
expect("${right}" ", rotation (0.0, 0.0, 340.0)\n")
expect_no("${right}" "turns left")

run_pad(left --input "${OUT}/demo-pad-left.input")
expect("${left}" "DemoRider turns left at frame ")
expect("${left}" ", rotation (0.0, 0.0, 20.0)\n")

run_pad(beside --input "${OUT}/demo-pad-beside.input")
expect_no("${beside}" "DemoRider turns")
run_pad(none)
expect_no("${none}" "DemoRider turns")
