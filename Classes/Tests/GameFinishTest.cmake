# The game's Level01 ridden to its finish twice on one preferences folder: each run traces its
# finish, score, best and tier; the second shows the first's best; the preferences keep Level01's
# completion and the Game Center file the finish achievements. The first run's last frame shows the
# end panel slid in: the retry button's label in place of the resume button's.
#   cmake -DPLAYER=<path> -DOUT=<dir> -DDATA=<game data folder> -DINPUT=<finish.input> -DPNG_CHECK=<check_png.py>
#         -P GameFinishTest.cmake
include("${CMAKE_CURRENT_LIST_DIR}/PlayerRun.cmake")

# The game starts at its menu; these runs open Level01 at once.
set(PLAYER_ENV ORBEL_TEST_GAME_TRACE=1 ORBEL_TEST_START_SCENE=Level01)
set(home "${OUT}/home-game-finish")
file(REMOVE_RECURSE "${home}")

function(finish_run result)
  run_player_in_home(out "${home}" "${DATA}" --api 2 --frames 200 --input "${INPUT}" --screenshot "${OUT}/game-finish.png")
  game_run_trace(lines "${out}")
  set(${result} "${lines}" PARENT_SCOPE)
endfunction()

finish_run(first)
# The finish zone lies beyond the deadly block (x 25 to 27.5 with its ledge) and the gap behind it
# (x 28 to 30.5): the rider jumps both from the ramp and finishes on the landing, uncrashed.
string(REGEX MATCH "RunTrace frame [0-9]+: finish at x ([0-9]+)[.0-9]*" finish "${first}")
if(finish STREQUAL "" OR CMAKE_MATCH_1 LESS 30)
  message(FATAL_ERROR "the rider did not reach the finish beyond the deadly block and the gap:\n${first}")
endif()
expect_no("${first}" "crash at x")
string(REGEX MATCH "RunTrace frame [0-9]+: score ([0-9]+)" score "${first}")
if(score STREQUAL "")
  message(FATAL_ERROR "no score at the finish:\n${first}")
endif()
set(first_score "${CMAKE_MATCH_1}")
expect("${first}" ": best 0")
expect("${first}" ": tier 1")

# The end panel's labels, white and centred under their buttons' icons (the buttons' centres 100
# pixels under the view's centre once the panel is in): "Retry" (the first button, swapped in)
# and "Menu" (the third) show, the sixth button's "Resume" does not. Only the labels' white
# reaches 235 there (the ground's light squares and the frames' cream edges do not; the icons lie
# above the rectangles).
foreach(region "60;428;132;458;100;400;Retry" "280;428;352;458;100;400;Menu" "600;428;690;458;0;0;Resume")
  list(GET region 6 what)
  list(REMOVE_AT region 6)
  execute_process(COMMAND "${PYTHON}" "${PNG_CHECK}" --region "${OUT}/game-finish.png" ${region} 235
                  RESULT_VARIABLE png_code OUTPUT_VARIABLE png_out ERROR_VARIABLE png_out)
  if(NOT png_code EQUAL 0)
    message(FATAL_ERROR "the end panel's '${what}' label is not as it should be: ${png_out}")
  endif()
endforeach()

finish_run(second)
# The second run's best is the first's score (a best is kept only when above the one before).
expect("${second}" ": best ${first_score}")

file(READ "${home}/.local/share/Preferences/com.Orbel.Rider.prefs" prefs HEX)
string(HEX "Progress.Level01.Completed" completed)
string(TOLOWER "${completed}" completed)
string(FIND "${prefs}" "${completed}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the preferences have no Level01 completion key")
endif()
file(STRINGS "${home}/.local/share/GameCenter/com.Orbel.Rider.gamecenter" centre)
expect("${centre}" "ride.finish500")
expect("${centre}" "ride.finish1000")
