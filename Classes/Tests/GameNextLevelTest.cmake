# The game's Level01 ridden to its finish, then the end panel's next button: the level's sounds
# fade for 1.2 s, then the run passes through the loading scene, which loads Level02 (the next level of the first world), and ends there with
# no exception and no corrupted data. Then the whole way as a player takes it (RIDE_INPUT,
# next-ride.input, from the main menu): Level02 after "Next" opens frozen behind its level menu, the
# card's "Ride" starts the ride, and the rider reaches Level02's finish.
#   cmake -DPLAYER=<path> -DOUT=<dir> -DDATA=<game data folder> -DINPUT=<next.input>
#         -DRIDE_INPUT=<next-ride.input> -DPNG_CHECK=<check_png.py> -DGOLDEN=<golden folder>
#         -P GameNextLevelTest.cmake
include("${CMAKE_CURRENT_LIST_DIR}/PlayerRun.cmake")

# The game starts at its menu; these runs open Level01 at once.
set(PLAYER_ENV ORBEL_TEST_START_SCENE=Level01)

set(home "${OUT}/home-game-next")
file(REMOVE_RECURSE "${home}")
run_player_in_home(out "${home}" "${DATA}" --api 2 --frames 300 --input "${INPUT}")
foreach(line "Exception" "is corrupted" "The referenced script on this Behaviour is missing" "no scene")
  expect_no("${out}" "${line}")
endforeach()
# Level01 first, then the loading scene's load of Level02, which the run ends in.
string(FIND "${out}" "LoadingScreen: loading \"Level02\"" loading)
if(loading EQUAL -1)
  message(FATAL_ERROR "the loading scene never loaded Level02:\n${out}")
endif()
expect("${out}" "Level loaded: 10 'Level02' from level9")

# The recording runs from the game's own start to its quit line, at each device level. Level02
# (entered at frame 651) waits frozen behind its menu until the card's "Ride" (frame 700): then
# time runs, the pedal launches the rider, and the rider reaches the finish. The frozen Level02
# under its level menu (frame 680, the ride controls away) and its finish with the level menu and
# the card's counted run (frame 995) match their golden images (GameNext-<screen>-<frame>-ES<level>.png,
# which `make goldens` writes with the same arguments).
set(screens "Level02|680" "Finish|995")
set(shots "")
foreach(screen IN LISTS screens)
  string(REPLACE "|" ";" fields "${screen}")
  list(GET fields 1 frame)
  list(APPEND shots ${frame})
endforeach()
string(REPLACE ";" "," shots "${shots}")
set(failed "")
foreach(api 2 3)
  set(PLAYER_ENV ORBEL_TEST_GAME_TRACE=1 ORBEL_TEST_SCREENSHOT_FRAMES=${shots})
  # The ES 3.0 run also logs the widgets of Level02's screens for GameScreensKeepTheirTextsAndButtonsApart.
  if(api EQUAL 3)
    widget_rects_env(PLAYER_ENV next)
  endif()
  set(home "${OUT}/home-game-next-ride-es${api}")
  file(REMOVE_RECURSE "${home}")
  run_player_in_home(out "${home}" "${DATA}" --api ${api} --input "${RIDE_INPUT}" --screenshot "${OUT}/game-next-ride-es${api}.png")
  if(api EQUAL 3)
    keep_widget_rects(next "${out}")
  endif()
  game_run_trace(lines "${out}")
  foreach(step "65[0-9]: pause" "70[0-9]: resume" "7[0-9][0-9]: launch at x")
    string(REGEX MATCH "RunTrace frame ${step}" seen "${out}")
    if(NOT seen)
      message(FATAL_ERROR "ES ${api}.0, Level02 after Next: no trace line \"${step}\" (the pause at its start, the resume at the card's Ride, the launch after it):\n${lines}")
    endif()
  endforeach()
  expect("${out}" "Level02 finished, 0 crashes, 0 restarts")
  expect("${out}" "Progress.Level02.Completed 1")
  expect("${out}" "Progress.Level02.Runs 1")
  foreach(screen IN LISTS screens)
    string(REPLACE "|" ";" fields "${screen}")
    list(GET fields 0 name)
    list(GET fields 1 frame)
    note_golden_mismatch(failed "${OUT}/game-next-ride-es${api}-${frame}.png" "${GOLDEN}/GameNext-${name}-${frame}-ES${api}.png"
                         "ES ${api}.0 ${name}: frame ${frame} does not match its golden image")
  endforeach()
endforeach()
if(failed)
  message(FATAL_ERROR "${failed}")
endif()
