# The game's screens as the recordings reach them, each frame's drawn widgets and live buttons
# logged by the player's widget hook (ORBEL_TEST_WIDGET_RECTS) and checked by check_widget_rects.py:
# no two texts overlap, no two buttons' touch boxes overlap, no text and no button lies over a
# picture it does not stand on (another panel's, or one of its own panel's that neither holds it
# nor belongs to it), every shown button draws a picture or a text. The screens: the main menu,
# world select, level list and the loading scene (menu-to-level.input), the settings and credits
# pages with their close button (menu-pages.input), Level01 at its start, its crash end panel
# (crash.input), paused (pause.input), its finish with the level menu slid in and the score and
# medals shown (finish.input), both finishes of the tricks run with the combo just banked and the
# score counting (tricks.input: the combo's text and points must be gone under the level menu),
# Level02 at its start, Level02 after Level01's "Next" (next-ride.input: frozen behind its level
# menu, ridden after the card's "Ride", finished) and the first tutorial scene's hints and end
# (tutorial1.input). Frames where a panel slides or the score's count fades in over the title are
# left out: those overlap for a few frames by design.
#   cmake -DPLAYER=<path> -DOUT=<dir> -DDATA=<game data folder> -DINPUTS=<input folder>
#         -DRECT_CHECK=<check_widget_rects.py> -P GameWidgetOverlapTest.cmake
include("${CMAKE_CURRENT_LIST_DIR}/PlayerRun.cmake")

# name | start scene (-: the game's own start) | recording (-: none) | frames to check. Level01's
# finish (LEVEL_SCREEN_WIDGET_RECTS) is checked on the run of GameLevelScreensMatchTheirGoldens,
# the other recordings' screens (KEPT_WIDGET_RECTS) on the runs of the tests named there, which
# log them.
set(screens
    "start|Level01|-|60"
    "level02|Level02|-|60")
# The widget lines of OUT/widget-rects-<name>.log at those frames checked by RECT_CHECK.
function(check_widget_rects name)
  execute_process(COMMAND "${PYTHON}" "${RECT_CHECK}" "${OUT}/widget-rects-${name}.log" ${ARGN}
                  RESULT_VARIABLE code OUTPUT_VARIABLE report ERROR_VARIABLE report)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "${name}: ${report}")
  endif()
endfunction()

foreach(row IN LISTS LEVEL_SCREEN_WIDGET_RECTS KEPT_WIDGET_RECTS)
  string(REPLACE "|" ";" fields "${row}")
  list(GET fields 0 name)
  list(GET fields -1 frames)
  string(REPLACE "," ";" frame_list "${frames}")
  expect_kept("${OUT}/widget-rects-${name}.log" "the ES 3.0 run of ${name} (see PlayerRun.cmake)")
  check_widget_rects(${name} ${frame_list})
endforeach()
foreach(screen IN LISTS screens)
  string(REPLACE "|" ";" fields "${screen}")
  list(GET fields 0 name)
  list(GET fields 1 scene)
  list(GET fields 2 input)
  list(GET fields 3 frames)
  string(REPLACE "," ";" frame_list "${frames}")
  list(GET frame_list -1 last)
  math(EXPR count "${last} + 1")
  set(PLAYER_ENV ORBEL_TEST_WIDGET_RECTS=${frames})
  if(NOT scene STREQUAL "-")
    list(APPEND PLAYER_ENV ORBEL_TEST_START_SCENE=${scene})
  endif()
  set(args --api 3 --frames ${count})
  if(NOT input STREQUAL "-")
    list(APPEND args --input "${INPUTS}/${input}")
  endif()
  set(home "${OUT}/home-widget-rects-${name}")
  file(REMOVE_RECURSE "${home}")
  run_player_in_home(out "${home}" "${DATA}" ${args})
  file(WRITE "${OUT}/widget-rects-${name}.log" "${out}")
  check_widget_rects(${name} ${frame_list})
endforeach()
