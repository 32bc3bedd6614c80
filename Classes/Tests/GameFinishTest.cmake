# The game's Level01 ridden to its finish twice on one preferences folder: each run traces its
# finish, score, best and tier; the second shows the first's best; the preferences keep Level01's
# completion and the Game Center file the finish achievements.
#   cmake -DPLAYER=<path> -DOUT=<dir> -DDATA=<game data folder> -DINPUT=<finish.input> -P GameFinishTest.cmake
include("${CMAKE_CURRENT_LIST_DIR}/PlayerRun.cmake")

set(PLAYER_ENV ORBEL_TEST_GAME_TRACE=1)
set(home "${OUT}/home-game-finish")
file(REMOVE_RECURSE "${home}")

function(finish_run result)
  run_player_in_home(out "${home}" "${DATA}" --api 2 --frames 200 --input "${INPUT}")
  expect_no("${out}" "Exception")
  expect_no("${out}" "is corrupted")
  string(REGEX MATCHALL "RunTrace frame [0-9]+: [^\n]*" lines "${out}")
  set(${result} "${lines}" PARENT_SCOPE)
endfunction()

finish_run(first)
string(REGEX MATCH "RunTrace frame [0-9]+: finish at x [0-9.]+" finish "${first}")
if(finish STREQUAL "")
  message(FATAL_ERROR "the rider did not reach the finish:\n${first}")
endif()
string(REGEX MATCH "RunTrace frame [0-9]+: score ([0-9]+)" score "${first}")
if(score STREQUAL "")
  message(FATAL_ERROR "no score at the finish:\n${first}")
endif()
set(first_score "${CMAKE_MATCH_1}")
expect("${first}" ": best 0")
expect("${first}" ": tier 1")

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
