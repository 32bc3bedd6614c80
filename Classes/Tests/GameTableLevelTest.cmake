# A table level of the game (the third world's first, Level21) ridden by table-level.input with
# the run's trace on, at each OpenGL ES level: both traces are equal, and the held pedal carries
# the rider over the ground built from the level's outlines to its finish, uncrashed.
#   cmake -DPLAYER=<path> -DOUT=<dir> -DDATA=<game data folder> -DINPUT=<table-level.input> -P GameTableLevelTest.cmake
include("${CMAKE_CURRENT_LIST_DIR}/PlayerRun.cmake")

set(PLAYER_ENV ORBEL_TEST_GAME_TRACE=1 ORBEL_TEST_START_SCENE=Level21)

function(table_run result name api)
  set(home "${OUT}/home-game-table-${name}")
  file(REMOVE_RECURSE "${home}")
  run_player_in_home(out "${home}" "${DATA}" --api ${api} --frames 360 --input "${INPUT}")
  expect("${out}" "'Level21'")
  game_run_trace(lines "${out}")
  set(${result} "${lines}" PARENT_SCOPE)
endfunction()

table_run(first es2 2)
table_run(second es3 3)
if(NOT first STREQUAL second)
  message(FATAL_ERROR "the two runs' traces differ:\n${first}\n--\n${second}")
endif()

# The finish zone starts at x 111.9, past the level's ramp and gap at x 65 to 72.4.
string(REGEX MATCH "RunTrace frame ([0-9]+): launch at x 0.000;.*RunTrace frame ([0-9]+): finish at x ([0-9]+)" order "${first}")
if(order STREQUAL "" OR CMAKE_MATCH_3 LESS 111)
  message(FATAL_ERROR "the rider did not ride Level21 to its finish:\n${first}")
endif()
expect_no("${first}" "crash at x")
