# The game's first tutorial scene ridden by tutorial1.input, with the run's trace on, at each
# OpenGL ES level: both traces and both Game Center files are equal; the hints show in the scene's order (three in a row at
# the start, the held pedal's, the last one at the end zone), the rider never crashes, and the
# end zone stores the scene's completion flag. The first hint, slid in with time stopped (frame 58),
# matches its golden image at each level (GameTutorial1-Hint-58-ES<level>.png, which `make goldens`
# writes with the same arguments): its card holding the picture whole, the scene's first line and
# the close button.
#   cmake -DPLAYER=<path> -DOUT=<dir> -DDATA=<game data folder> -DINPUT=<tutorial1.input>
#         -DPNG_CHECK=<check_png.py> -DGOLDEN=<golden folder> -P GameTutorialTest.cmake
include("${CMAKE_CURRENT_LIST_DIR}/PlayerRun.cmake")

set(PLAYER_ENV ORBEL_TEST_GAME_TRACE=1 ORBEL_TEST_START_SCENE=Tutorial1 ORBEL_TEST_SCREENSHOT_FRAMES=58)

set(failed "")
foreach(run first second)
  if(run STREQUAL first)
    set(api 2)
  else()
    set(api 3)
  endif()
  # The ES 3.0 run also logs the widgets of the hints and the end for
  # GameScreensKeepTheirTextsAndButtonsApart.
  set(tutorial_env ${PLAYER_ENV})
  if(api EQUAL 3)
    widget_rects_env(PLAYER_ENV tutorial)
  endif()
  traced_game_run(${run} game-tutorial-es${api} ${api} 300 --screenshot "${OUT}/game-tutorial-es${api}.png")
  set(PLAYER_ENV ${tutorial_env})
  if(api EQUAL 3)
    keep_widget_rects(tutorial "${${run}_out}")
  endif()
  expect("${${run}_out}" "Level loaded: 4 'Tutorial1' from level3")
  note_golden_mismatch(failed "${OUT}/game-tutorial-es${api}-58.png" "${GOLDEN}/GameTutorial1-Hint-58-ES${api}.png"
                       "ES ${api}.0: the first hint does not match its golden image")
endforeach()
if(failed)
  message(FATAL_ERROR "${failed}")
endif()
if(NOT first STREQUAL second)
  message(FATAL_ERROR "the two runs' traces differ:\n${first}\n--\n${second}")
endif()

# The hints in the scene's order; time stops at the first until the third is closed (the
# three show in a row), and again for the held pedal's; the last comes without a stop.
string(REGEX MATCHALL "(hint \"[A-Za-z]+\"|: pause|: resume)" steps "${first}")
set(expected "hint \"HintPedal\"" ": pause" "hint \"HintLean\"" "hint \"HintLand\"" ": resume" "hint \"HintSpin\"" ": pause"
             ": resume" "hint \"HintWellDone\"")
if(NOT steps STREQUAL expected)
  message(FATAL_ERROR "the hints and stops came as ${steps}, not ${expected}:\n${first}")
endif()
expect_no("${first}" "crash at x")
foreach(name game-tutorial-es2 game-tutorial-es3)
  expect_prefs_key("${OUT}/home-${name}" "Progress.Tutorial1.Completed" "${name}")
endforeach()

# The two runs' Game Center files are the same (a tutorial's end reports nothing: neither run
# writes one).
set(files "")
foreach(name game-tutorial-es2 game-tutorial-es3)
  set(path "${OUT}/home-${name}/.local/share/GameCenter/com.Orbel.Rider.gamecenter")
  set(file "none")
  if(EXISTS "${path}")
    file(READ "${path}" file)
  endif()
  list(APPEND files "${file}")
endforeach()
list(GET files 0 es2)
list(GET files 1 es3)
if(NOT es2 STREQUAL es3)
  message(FATAL_ERROR "the two runs' Game Center files differ:\n${es2}\n--\n${es3}")
endif()
