# The game's Level01 paused and resumed by pause.input, with the run's trace on, at each OpenGL ES
# level: the frame while paused differs from the riding frame inside the pause panel's box (view
# pixels 300 to 660 across, 200 to 440 down); a tap left of the panel while paused does nothing,
# and only the panel's resume button resumes the run.
#   cmake -DPLAYER=<path> -DOUT=<dir> -DDATA=<game data folder> -DINPUT=<pause.input> -DPNG_CHECK=<check_png.py>
#         -P GamePauseTest.cmake
include("${CMAKE_CURRENT_LIST_DIR}/PlayerRun.cmake")

# One run of 160 frames at each level shoots frames 58, 110 and 160 (game-pause-es<api>-<frame>.png).
# The runs also shoot the frames of Level01's golden screens of this input (KEPT_LEVEL_SHOTS); the
# ES 3.0 run logs the widgets of the pause panel for GameScreensKeepTheirTextsAndButtonsApart.
kept_level_shots(kept_prefix golden_frames pause.input)
set(shots 58 110 160 ${golden_frames})
list(REMOVE_DUPLICATES shots)
list(SORT shots COMPARE NATURAL)
string(REPLACE ";" "," shots "${shots}")
set(pause_env ORBEL_TEST_GAME_TRACE=1 ORBEL_TEST_START_SCENE=Level01 ORBEL_TEST_SCREENSHOT_FRAMES=${shots})

foreach(api 2 3)
  set(PLAYER_ENV ${pause_env})
  if(api EQUAL 3)
    widget_rects_env(PLAYER_ENV pause)
  endif()
  set(home "${OUT}/home-game-pause-es${api}")
  file(REMOVE_RECURSE "${home}")
  run_player_in_home(out "${home}" "${DATA}" --api ${api} --frames 160 --input "${INPUT}"
                     --screenshot "${OUT}/game-pause-es${api}.png")
  if(api EQUAL 3)
    keep_widget_rects(pause "${out}")
  endif()
  expect_no("${out}" "Exception")
  foreach(frames 58 110 160)
    execute_process(COMMAND "${PYTHON}" "${PNG_CHECK}" --crop "${OUT}/game-pause-es${api}-${frames}.png" 300 200 360 240
                            "${OUT}/game-pause-panel-es${api}-${frames}.png" RESULT_VARIABLE code OUTPUT_VARIABLE crop_out ERROR_VARIABLE crop_out)
    if(NOT code EQUAL 0)
      message(FATAL_ERROR "ES ${api}.0: the panel's box could not be cut from frame ${frames}: ${crop_out}")
    endif()
  endforeach()
  # Frame 58 rides, frame 110 is paused (the tap of frame 90 left it so).
  execute_process(COMMAND "${PYTHON}" "${PNG_CHECK}" "${OUT}/game-pause-panel-es${api}-110.png" "${OUT}/game-pause-panel-es${api}-58.png"
                  RESULT_VARIABLE code OUTPUT_VARIABLE png_out ERROR_VARIABLE png_out)
  if(code EQUAL 0)
    message(FATAL_ERROR "ES ${api}.0: the paused frame shows nothing of the pause panel: its box is as while riding")
  endif()
  game_run_trace(trace "${out}")
  # Paused by the tap released in frame 62, resumed only by the resume button's, released in 122.
  string(REGEX MATCHALL "RunTrace frame [0-9]+: (pause|resume)" changes "${trace}")
  string(REGEX MATCH "^RunTrace frame ([0-9]+): pause;RunTrace frame ([0-9]+): resume$" order "${changes}")
  if(order STREQUAL "" OR CMAKE_MATCH_1 LESS 62 OR CMAKE_MATCH_1 GREATER 66 OR CMAKE_MATCH_2 LESS 122 OR CMAKE_MATCH_2 GREATER 126)
    message(FATAL_ERROR "ES ${api}.0: not one pause from the pause button and one resume from the panel's button:\n${trace}")
  endif()
endforeach()
