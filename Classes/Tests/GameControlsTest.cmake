# Level01's on-screen controls as a player sees them: the recorded input holds the pedal button
# and drags the stick's knob 40 pixels right and 10 up. At each OpenGL ES level the pedal launches
# the rider, and the frame read back shows the knob (the atlas's green fill) at its dragged place
# and not at its rest, and the pedal button in its pressed look (filled, its outline gone).
#   cmake -DPLAYER=<path> -DOUT=<dir> -DDATA=<game data folder> -DINPUT=<stick-drag.input> -DPNG_CHECK=<check_png.py>
#         -P GameControlsTest.cmake
include("${CMAKE_CURRENT_LIST_DIR}/PlayerRun.cmake")

set(PLAYER_ENV ORBEL_TEST_GAME_TRACE=1 ORBEL_TEST_START_SCENE=Level01)

foreach(api 2 3)
  set(home "${OUT}/home-game-controls-es${api}")
  file(REMOVE_RECURSE "${home}")
  set(shot "${OUT}/game-controls-es${api}.png")
  run_player_in_home(out "${home}" "${DATA}" --api ${api} --frames 30 --input "${INPUT}" --screenshot "${shot}")
  foreach(unwanted "destroying" "corrupted" "Exception")
    expect_no("${out}${out_err}" "${unwanted}")
  endforeach()
  # The pedal button, touched from frame 10, launches the rider.
  expect("${out}" ": launch at x 0.000")
  # Pixels of the 960 x 640 frame, y from the top. The knob (about 50 x 45 pixels of fill) rests
  # centred at (300, 500) and is dragged to (340, 490): the middle of its dragged place is filled,
  # its resting place (left of where the dragged knob begins) is not. The pedal button's looks are
  # centred at (840, 540): the down look's fill (about 78 x 68) is drawn beside the pedal icon
  # (56 pixels across from x 812; the strip from x 803 to it), the icon's white arrow over it, and the up look's outline (its
  # left edge from x 795) is not.
  foreach(region "322;472;358;508;1250;1296;90;210;80" "276;480;310;520;0;0;90;210;80" "803;512;811;568;448;448;90;210;80"
                 "830;525;860;555;150;900;250;250;250" "794;505;800;570;0;0;235;235;220")
    execute_process(COMMAND "${PYTHON}" "${PNG_CHECK}" --colour-region "${shot}" ${region}
                    RESULT_VARIABLE png_code OUTPUT_VARIABLE png_out ERROR_VARIABLE png_out)
    if(NOT png_code EQUAL 0)
      message(FATAL_ERROR "ES ${api}.0: the controls are not drawn as the input leaves them: ${png_out}")
    endif()
  endforeach()
endforeach()
