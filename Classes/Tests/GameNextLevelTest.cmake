# The game's Level01 ridden to its finish, then the end panel's next button: the level's sounds
# fade for 1.2 s, then the run passes through the loading scene, which loads Level02 (the next level of the first world), and ends there with
# no exception and no corrupted data.
#   cmake -DPLAYER=<path> -DOUT=<dir> -DDATA=<game data folder> -DINPUT=<next.input> -P GameNextLevelTest.cmake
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
