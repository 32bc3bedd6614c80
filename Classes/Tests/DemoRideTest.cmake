# Three headless runs of the demo in one home folder: the rider's script keeps its best ride in the
# player preferences, so each run prints what the one before stored; a run long enough for the
# ride to reach its finish ends by the script's Application.Quit, with exit code 0.
#   cmake -DPLAYER=<path> -DOUT=<dir> -P DemoRideTest.cmake
set(home "${OUT}/home-demo-ride")
file(REMOVE_RECURSE "${home}")

include("${CMAKE_CURRENT_LIST_DIR}/PlayerRun.cmake")

function(run_ride result)
  run_player_in_home(out "${home}" ${ARGN})
  set(${result} "${out}" PARENT_SCOPE)
endfunction()

# The ride covers 1.5 units a second of game time, 30 frames a second: 15 units in 300 frames.
run_ride(first)
expect("${first}" "DemoRider best distance so far: none\n")
expect("${first}" "DemoRider rode 15.0 in 301 frames\n")
# The dust behind the back wheel is thrown only while the wheels are on the ground: the rider
# starts a unit above it (the ground 0.69 below the body once riding) and lands in frame 8 with a
# burst of 20 dust particles, the first of the ride. Once it has ridden off the ground's end its
# dust and the puff its dying grains feed die out, and both systems leave the running ones.
expect("${first}" "DemoRider lands at frame 8: a burst of 20 dust particles, 20 in all\n")
expect("${first}" "Particle systems playing: 0, 0 particles")
# The body's ribbon is drawn while the rider is on the ground; by frame 300 it has ridden off the
# ground's end and its last ribbon has faded. The echo panel scrolls a quarter of its texture a
# second of game time, wrapped into [0, 1): the stepped clock's first frame is 0.02 s and the 301
# frames of the ride take 10 s (15 units at 1.5 a second), so frames 100, 200 and 300 come at
# 3.313, 6.640 and 9.967 s: offsets 0.828, 0.660 (1.660 wrapped) and 0.492 (2.492 wrapped).
expect("${first}" "DemoRider trails at frame 100: 1 strip, echo panel offsets 0.83, 0.00\n")
expect("${first}" "DemoRider trails at frame 200: 1 strip, echo panel offsets 0.66, 0.00\n")
expect("${first}" "DemoRider trails at frame 300: 0 strips, echo panel offsets 0.49, 0.00\n")

# The second run prints the best the first stored; it rides on to the finish, which lies 30 units
# on: the script quits in frame 601, the last one presented is 600.
run_ride(finish --frames 1000)
expect("${finish}" "DemoRider best distance so far: 15.0\n")
expect("${finish}" "DemoRider reached the finish at frame 601, quitting\n")
expect("${finish}" "Frames run: 600,")
run_ride(after --frames 2)
expect("${after}" "DemoRider best distance so far: 30.0\n")
