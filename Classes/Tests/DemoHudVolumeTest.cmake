# Headless runs of the demo in one home folder, at both device levels: a drag of the HUD's volume
# thumb from full volume to a quarter ends in the HUD's line for the new volume (the slider steps in
# quarters), and the next run's slider starts at the stored quarter.
#   cmake -DPLAYER=<path> -DOUT=<dir> -DDRAG=<input file> -P DemoHudVolumeTest.cmake
include("${CMAKE_CURRENT_LIST_DIR}/PlayerRun.cmake")

foreach(api 2 3)
  set(home "${OUT}/home-demo-volume-${api}")
  file(REMOVE_RECURSE "${home}")
  run_player_in_home(out "${home}" --frames 40 --api ${api} --input "${DRAG}")
  foreach(unwanted "Exception" "DemoHud pause pressed")
    expect_no("${out}${out_err}" "${unwanted}")
  endforeach()
  expect("${out}" "DemoHud volume starts at 1.00\n")
  expect("${out}" "DemoHud volume 0.25\n")
  string(REGEX MATCHALL "DemoHud volume 0" lines "${out}")
  list(LENGTH lines count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "ES ${api}: ${count} volume lines after one drag, not one")
  endif()
  run_player_in_home(next "${home}" --frames 2 --api ${api})
  expect("${next}" "DemoHud volume starts at 0.25\n")
endforeach()
