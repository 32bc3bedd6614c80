# The game's Level01 ridden twice by tricks.input, with the run's trace on, at each OpenGL ES level:
# both traces and both Game Center files are equal. The first ride does a Lazy Boy and a spin in
# the jump over the deadly block and lands them uncrashed in the finish zone, which banks them as
# one combo (above the Lazy Boy's 1900 points times 1.2); the level menu reveals the completion,
# first-goal and second-goal medals in that order. The retry's second ride does a Lazy Boy alone,
# banked as 1900: the first tier's combination goal, whose medal completes the tier (tier 2). The
# Game Center file holds the finish and spin achievements and the first ride's best score.
#   cmake -DPLAYER=<path> -DOUT=<dir> -DDATA=<game data folder> -DINPUT=<tricks.input> -P GameTrickTest.cmake
include("${CMAKE_CURRENT_LIST_DIR}/PlayerRun.cmake")

# The game starts at its menu; these runs open Level01 at once.
set(PLAYER_ENV ORBEL_TEST_GAME_TRACE=1 ORBEL_TEST_START_SCENE=Level01)

traced_game_run(first game-trick-es2 2 400)
# The ES 3.0 run also logs the widgets of both finishes for GameScreensKeepTheirTextsAndButtonsApart.
set(trace_env ${PLAYER_ENV})
widget_rects_env(PLAYER_ENV tricks)
traced_game_run(second game-trick-es3 3 400)
set(PLAYER_ENV ${trace_env})
keep_widget_rects(tricks "${second_out}")
if(NOT first STREQUAL second)
  message(FATAL_ERROR "the two runs' traces differ:\n${first}\n--\n${second}")
endif()
expect_no("${first}" "crash at x")

# The two rides, split at the retry's restart.
string(FIND "${first}" ": restart at x" at)
if(at EQUAL -1)
  message(FATAL_ERROR "no restart between the rides:\n${first}")
endif()
string(SUBSTRING "${first}" 0 ${at} ride1)
string(SUBSTRING "${first}" ${at} -1 ride2)

# The first ride: both tricks in the air, the finish beyond the deadly block and the gap (x 28 to
# 30.5), one combo of both.
string(REGEX MATCH "trick \"Lazy Boy\" 1900;RunTrace frame [0-9]+: trick \"Spin\" [0-9]+;.*: finish at x ([0-9]+)[^;]*;.*: combo ([0-9]+) total ([0-9]+)"
       tricks "${ride1}")
if(tricks STREQUAL "" OR CMAKE_MATCH_1 LESS 30 OR NOT CMAKE_MATCH_2 GREATER 2280 OR NOT CMAKE_MATCH_2 EQUAL CMAKE_MATCH_3)
  message(FATAL_ERROR "the first ride did not bank a Lazy Boy and a spin at the finish beyond the block:\n${ride1}")
endif()
set(combo1 ${CMAKE_MATCH_2})
string(REGEX MATCHALL "medal \"[A-Za-z]+\"" medals "${ride1}")
set(expected "medal \"CompletionIcon\"" "medal \"FirstGoalIcon\"" "medal \"SecondGoalIcon\"")
if(NOT medals STREQUAL expected)
  message(FATAL_ERROR "the first ride's medals were ${medals}, not ${expected}:\n${ride1}")
endif()
expect("${ride1}" "score ${combo1}")

# The second ride: the Lazy Boy alone meets the combination goal and completes the tier.
string(REGEX MATCH "trick \"Lazy Boy\" 1900;.*: finish at x [0-9.]+;.*: combo 1900 total 1900" banked "${ride2}")
if(banked STREQUAL "")
  message(FATAL_ERROR "the second ride did not bank its Lazy Boy:\n${ride2}")
endif()
expect("${ride2}" "best ${combo1}")
expect("${ride2}" "tier 2")
string(REGEX MATCHALL "medal \"[A-Za-z]+\"" medals "${ride2}")
if(NOT medals STREQUAL "medal \"ComboGoalIcon\"")
  message(FATAL_ERROR "the second ride's medals were ${medals}, not the combination goal's:\n${ride2}")
endif()

# The runs' Game Center files: the same, with the finish and spin achievements and the best score.
file(READ "${OUT}/home-game-trick-es2/.local/share/GameCenter/com.Orbel.Rider.gamecenter" es2)
file(READ "${OUT}/home-game-trick-es3/.local/share/GameCenter/com.Orbel.Rider.gamecenter" es3)
if(NOT es2 STREQUAL es3)
  message(FATAL_ERROR "the two runs' Game Center files differ:\n${es2}\n--\n${es3}")
endif()
foreach(line "achievement\t0\tride.finish500" "achievement\t0\tride.finish1000" "achievement\t0\tride.spins"
        "score\t${combo1}\tbest.Level01")
  expect("${es2}" "${line}")
endforeach()
