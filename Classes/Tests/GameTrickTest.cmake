# The game's Level01 ridden by tricks.input, with the run's trace on, at each OpenGL ES level: both
# traces and both Game Center files are equal; the rider does a trick in the jump over the deadly
# block, lands it uncrashed in the finish zone, the combo is banked with the trick's points, the
# score at the finish is above 0, the level menu reveals the completion, first-goal and
# combination-goal medals in that order, and the Game Center file holds the run's finish
# achievements and the level's best score.
#   cmake -DPLAYER=<path> -DOUT=<dir> -DDATA=<game data folder> -DINPUT=<tricks.input> -P GameTrickTest.cmake
include("${CMAKE_CURRENT_LIST_DIR}/PlayerRun.cmake")

# The game starts at its menu; these runs open Level01 at once.
set(PLAYER_ENV ORBEL_TEST_GAME_TRACE=1 ORBEL_TEST_START_SCENE=Level01)

traced_game_run(first game-trick-es2 2 200)
traced_game_run(second game-trick-es3 3 200)
if(NOT first STREQUAL second)
  message(FATAL_ERROR "the two runs' traces differ:\n${first}\n--\n${second}")
endif()

# A trick scored with points, then the finish beyond the deadly block, uncrashed.
string(REGEX MATCH "RunTrace frame ([0-9]+): trick \"[^\"]+\" ([0-9]+);.*RunTrace frame ([0-9]+): finish at x ([0-9]+)"
       order "${first}")
if(order STREQUAL "" OR CMAKE_MATCH_2 EQUAL 0)
  message(FATAL_ERROR "no trick scored before the finish:\n${first}")
endif()
if(CMAKE_MATCH_4 LESS 28)
  message(FATAL_ERROR "the rider did not reach the finish beyond the deadly block:\n${first}")
endif()
expect_no("${first}" "crash at x")
string(REGEX MATCH "RunTrace frame [0-9]+: score ([0-9]+)" score "${first}")
if(score STREQUAL "" OR CMAKE_MATCH_1 EQUAL 0)
  message(FATAL_ERROR "no score above 0 at the finish:\n${first}")
endif()

# The trick's points banked as the run's combo; the three medals this run earns, in the menu's order.
string(REGEX MATCH "trick \"Lazy Boy\" 1900;.*: finish at x [0-9.]+;RunTrace frame [0-9]+: combo 1900 total 1900" banked "${first}")
if(banked STREQUAL "")
  message(FATAL_ERROR "the trick's 1900 points were not banked as the run's combo:\n${first}")
endif()
string(REGEX MATCHALL "medal \"[A-Za-z]+\"" medals "${first}")
set(expected "medal \"CompletionIcon\"" "medal \"FirstGoalIcon\"" "medal \"ComboGoalIcon\"")
if(NOT medals STREQUAL expected)
  message(FATAL_ERROR "the medals revealed were ${medals}, not ${expected}:\n${first}")
endif()

# The runs' Game Center files: the same, with the finish achievements and the best score.
set(gamecenter "")
foreach(name game-trick-es2 game-trick-es3)
  file(READ "${OUT}/home-${name}/.local/share/GameCenter/com.Orbel.Rider.gamecenter" file)
  list(APPEND gamecenter "${file}")
endforeach()
list(GET gamecenter 0 es2)
list(GET gamecenter 1 es3)
if(NOT es2 STREQUAL es3)
  message(FATAL_ERROR "the two runs' Game Center files differ:\n${es2}\n--\n${es3}")
endif()
foreach(line "achievement\t0\tride.finish500" "achievement\t0\tride.finish1000" "score\t1900\tbest.Level01")
  expect("${es2}" "${line}")
endforeach()
