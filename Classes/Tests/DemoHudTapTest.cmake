# Headless runs of the demo with a tap on its HUD's tappable area, at both device levels: the
# toolkit's event camera finds the area's trigger box under the finger and, at the release, sends
# it OnClicked; its pause button runs the game's callback, which answers with one line. A
# press on the direction pad, away from the area, clicks nothing on the HUD.
#   cmake -DPLAYER=<path> -DOUT=<dir> -DTAP=<input file> -DRIGHT_PRESS=<input file> -P DemoHudTapTest.cmake
set(home "${OUT}/home-demo-hud")
file(REMOVE_RECURSE "${home}")

include("${CMAKE_CURRENT_LIST_DIR}/PlayerRun.cmake")

foreach(api 2 3)
  run_player_in_home(out "${home}" --frames 40 --api ${api} --input "${TAP}")
  foreach(unwanted "corrupted" "Exception" "event camera needs" "switched off")
    expect_no("${out}${out_err}" "${unwanted}")
  endforeach()
  # The finger lifts in the file's frame 24, the player's frame 26 (its count starts two earlier).
  expect("${out}" "DemoHud pause pressed at frame 26\n")
  string(REGEX MATCHALL "DemoHud pause pressed" clicks "${out}")
  list(LENGTH clicks count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "ES ${api}: ${count} clicks on the HUD, not one")
  endif()
endforeach()

run_player_in_home(pad "${home}" --frames 40 --input "${RIGHT_PRESS}")
expect_no("${pad}" "DemoHud pause pressed")
