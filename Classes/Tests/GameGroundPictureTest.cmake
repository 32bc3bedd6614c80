# The game's Level02, the first table level, at frame 80 of pedal.input, at each OpenGL ES level: the ground built from its
# outline shows its front cap, the checker of its near face between 300 and 380 pixels down on the
# left (about half its pixels are the checker's light squares), and nothing below the outline's
# bottom edge (a strip above the on-screen controls).
#   cmake -DPLAYER=<path> -DOUT=<dir> -DDATA=<game data folder> -DINPUT=<pedal.input> -DPNG_CHECK=<check_png.py>
#         -P GameGroundPictureTest.cmake
include("${CMAKE_CURRENT_LIST_DIR}/PlayerRun.cmake")

set(PLAYER_ENV ORBEL_TEST_START_SCENE=Level02)

foreach(api 2 3)
  set(home "${OUT}/home-game-ground-es${api}")
  file(REMOVE_RECURSE "${home}")
  set(shot "${OUT}/game-ground-es${api}.png")
  run_player_in_home(out "${home}" "${DATA}" --api ${api} --frames 80 --input "${INPUT}" --screenshot "${shot}")
  expect_no("${out}" "Exception")
  foreach(region "0;300;400;380;8000;24000;120" "0;395;960;435;0;0;120")
    expect_png_region("${shot}" "${region}" "ES ${api}.0: the screenshot does not show the ground's front cap as it should")
  endforeach()
endforeach()
