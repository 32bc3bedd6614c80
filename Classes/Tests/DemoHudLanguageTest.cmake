# Headless runs of the demo in one home folder, at both device levels: the HUD's caption types
# itself and says when it is shown whole; a tap on the HUD's language popup opens its list and a
# tap on the second item picks French, which the HUD says once; the next run starts in French.
#   cmake -DPLAYER=<path> -DOUT=<dir> -DPICK=<input file> -P DemoHudLanguageTest.cmake
include("${CMAKE_CURRENT_LIST_DIR}/PlayerRun.cmake")

foreach(api 2 3)
  set(home "${OUT}/home-demo-language-${api}")
  file(REMOVE_RECURSE "${home}")
  run_player_in_home(out "${home}" --frames 60 --api ${api} --input "${PICK}")
  foreach(unwanted "Exception" "DemoHud pause pressed")
    expect_no("${out}${out_err}" "${unwanted}")
  endforeach()
  expect("${out}" "DemoHud language starts at English\n")
  # The caption types its 16 characters at 20 a second from the start: 0.8 s of the stepped clock.
  expect("${out}" "DemoHud caption shown at frame 25\n")
  # The item's press lands with the input of frame 40, a frame after it is read in.
  expect("${out}" "DemoHud language French at frame 42\n")
  string(REGEX MATCHALL "DemoHud language [A-Za-z]+ at frame" lines "${out}")
  list(LENGTH lines count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "ES ${api}: ${count} language lines after one pick, not one")
  endif()
  run_player_in_home(next "${home}" --frames 2 --api ${api})
  expect("${next}" "DemoHud language starts at French\n")
  expect_no("${next}" "DemoHud language French at frame")
endforeach()
