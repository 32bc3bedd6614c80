# A world's first level (LEVEL) ridden to its finish by its hand-written INPUT with the run's
# trace on, at each OpenGL ES level: both traces are equal, the rider launches, reaches the
# finish zone uncrashed, and the level's completion key is stored in each run's preferences.
# With TABLE_RIDES the level is a table level ridden by the same input: the rides are those
# GameTableLevelIsRiddenToItsFinish.<LEVEL> kept (fixture game-table-<LEVEL>), not ridden again.
#   cmake -DPLAYER=<path> -DOUT=<dir> -DDATA=<game data folder> -DLEVEL=<Level11> -DINPUT=<input file>
#         -DFRAMES=<n> [-DTABLE_RIDES=ON] -P GameWorldFirstLevelTest.cmake
include("${CMAKE_CURRENT_LIST_DIR}/PlayerRun.cmake")

set(PLAYER_ENV ORBEL_TEST_GAME_TRACE=1 ORBEL_TEST_START_SCENE=${LEVEL})

foreach(api 2 3)
  if(TABLE_RIDES)
    set(home_es${api} "${OUT}/home-game-table-${LEVEL}-es${api}")
    kept_output(es${api}_out "${OUT}/game-table-${LEVEL}-es${api}.log"
                "the ES ${api}.0 ride of GameTableLevelIsRiddenToItsFinish.${LEVEL}")
    game_run_trace(es${api} "${es${api}_out}")
  else()
    set(home_es${api} "${OUT}/home-game-world-first-${LEVEL}-es${api}")
    traced_game_run(es${api} game-world-first-${LEVEL}-es${api} ${api} ${FRAMES})
  endif()
  expect("${es${api}_out}" "'${LEVEL}' from level")
endforeach()
if(NOT es2 STREQUAL es3)
  message(FATAL_ERROR "${LEVEL}: the two runs' traces differ:\n${es2}\n--\n${es3}")
endif()

string(REGEX MATCH "RunTrace frame [0-9]+: launch at x 0.000;.*RunTrace frame [0-9]+: finish at x " order "${es2}")
if(order STREQUAL "")
  message(FATAL_ERROR "the rider did not ride ${LEVEL} to its finish:\n${es2}")
endif()
expect_no("${es2}" "crash at x")
foreach(api 2 3)
  expect_prefs_key("${home_es${api}}" "Progress.${LEVEL}.Completed" "ES ${api}.0")
endforeach()
