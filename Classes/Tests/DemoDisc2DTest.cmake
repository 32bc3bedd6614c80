# A headless run of the demo to frame 100: the 2D disc, dropped 0.6 above its ledge, hears its
# collision with the ledge once, and at frame 100 the 2D world finds the disc itself where it rests
# (its centre 0.5 above the ledge's top at 1.2).
#   cmake -DPLAYER=<path> -DOUT=<dir> -P DemoDisc2DTest.cmake
set(home "${OUT}/home-demo-disc-2d")
file(REMOVE_RECURSE "${home}")

include("${CMAKE_CURRENT_LIST_DIR}/PlayerRun.cmake")

run_player_in_home(out "${home}" --frames 101)
string(REGEX MATCHALL "DemoDisc2D OnCollisionEnter2D with [^\n]*" enters "${out}")
list(LENGTH enters count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "the disc entered ${count} collisions, not one:\n${out}")
endif()
expect("${out}" "DemoDisc2D OnCollisionEnter2D with Ledge 2D at frame ")
expect("${out}" "DemoDisc2D frame 100: Physics2D.OverlapPoint at (-1.8, 1.7) finds Disc 2D")
