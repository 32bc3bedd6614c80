# Table levels of the game (the first level of worlds 2 to 5: Level11, Level21, Level31, Level41)
# each ridden by table-level.input with the run's trace on, at each OpenGL ES level: both traces
# are equal, and the held pedal carries the rider over the ground built from the level's outlines
# to its finish, uncrashed.
# LEVEL picks one of the levels (a test each, so their rides go side by side).
#   cmake -DPLAYER=<path> -DOUT=<dir> -DDATA=<game data folder> -DINPUT=<table-level.input> -DLEVEL=<level>
#         -P GameTableLevelTest.cmake
include("${CMAKE_CURRENT_LIST_DIR}/PlayerRun.cmake")

function(table_run result level name api frames)
  set(PLAYER_ENV ORBEL_TEST_GAME_TRACE=1 ORBEL_TEST_START_SCENE=${level})
  set(home "${OUT}/home-game-table-${level}-${name}")
  file(REMOVE_RECURSE "${home}")
  file(REMOVE "${OUT}/game-table-${level}-${name}.log")
  run_player_in_home(out "${home}" "${DATA}" --api ${api} --frames ${frames} --input "${INPUT}")
  # The ride (its output here, its preferences in its home) is the world's first level's test's
  # too when the level is one (fixture game-table-<level>).
  file(WRITE "${OUT}/game-table-${level}-${name}.log" "${out}")
  expect("${out}" "'${level}'")
  game_run_trace(lines "${out}")
  set(${result} "${lines}" PARENT_SCOPE)
endfunction()

# Each level, the frames its ride takes, and the least x of the rider's centre when it enters
# the finish zone: the zone's start (the level row's finish, 8 units long, less half its length)
# less the front wheel's reach ahead of the centre (0.8 + its radius 0.35).
set(ridden FALSE)
foreach(row "Level11;360;94.7" "Level21;400;110.7" "Level31;440;167.3" "Level41;640;193.8")
  list(GET row 0 level)
  list(GET row 1 frames)
  list(GET row 2 least)
  if(NOT level STREQUAL LEVEL)
    continue()
  endif()
  set(ridden TRUE)
  table_run(first ${level} es2 2 ${frames})
  table_run(second ${level} es3 3 ${frames})
  if(NOT first STREQUAL second)
    message(FATAL_ERROR "${level}: the two runs' traces differ:\n${first}\n--\n${second}")
  endif()
  string(REGEX MATCH "RunTrace frame ([0-9]+): launch at x 0.000;.*RunTrace frame ([0-9]+): finish at x ([0-9.]+)" order "${first}")
  if(order STREQUAL "" OR CMAKE_MATCH_3 LESS ${least})
    message(FATAL_ERROR "the rider did not ride ${level} to its finish:\n${first}")
  endif()
  expect_no("${first}" "crash at x")
endforeach()
if(NOT ridden)
  message(FATAL_ERROR "no table level '${LEVEL}'")
endif()
