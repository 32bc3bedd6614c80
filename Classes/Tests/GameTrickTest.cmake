# The game's Level01 ridden by tricks.input, with the run's trace on, at each OpenGL ES level: both
# traces are equal; the rider does a trick in the jump over the deadly block and the gap, lands it
# uncrashed in the finish zone, and the score at the finish is above 0.
#   cmake -DPLAYER=<path> -DOUT=<dir> -DDATA=<game data folder> -DINPUT=<tricks.input> -P GameTrickTest.cmake
include("${CMAKE_CURRENT_LIST_DIR}/PlayerRun.cmake")

# The game starts at its menu; these runs open Level01 at once.
set(PLAYER_ENV ORBEL_TEST_GAME_TRACE=1 ORBEL_TEST_START_SCENE=Level01)

traced_game_run(first game-trick-es2 2 200)
traced_game_run(second game-trick-es3 3 200)
if(NOT first STREQUAL second)
  message(FATAL_ERROR "the two runs' traces differ:\n${first}\n--\n${second}")
endif()

# A trick scored with points, then the finish on the landing beyond the deadly block and the gap
# (x 28 to 30.5), uncrashed.
string(REGEX MATCH "RunTrace frame ([0-9]+): trick \"[^\"]+\" ([0-9]+);.*RunTrace frame ([0-9]+): finish at x ([0-9]+)"
       order "${first}")
if(order STREQUAL "" OR CMAKE_MATCH_2 EQUAL 0)
  message(FATAL_ERROR "no trick scored before the finish:\n${first}")
endif()
if(CMAKE_MATCH_4 LESS 30)
  message(FATAL_ERROR "the rider did not reach the finish beyond the deadly block and the gap:\n${first}")
endif()
expect_no("${first}" "crash at x")
string(REGEX MATCH "RunTrace frame [0-9]+: score ([0-9]+)" score "${first}")
if(score STREQUAL "" OR CMAKE_MATCH_1 EQUAL 0)
  message(FATAL_ERROR "no score above 0 at the finish:\n${first}")
endif()
