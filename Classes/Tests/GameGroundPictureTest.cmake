# Ground built from outlines as pedal.input shows it, at each OpenGL ES level. Level02, the first
# table level, at frame 80: the ground shows its front cap, the checker of its near face between
# 300 and 380 pixels down on the left (about half its pixels are the checker's light squares), and
# nothing below the outline's bottom edge (a strip above the on-screen controls, beside the pause
# panel's box from 300 to 660 pixels across, which the input's pause shows then). Level01 at frame
# 130, the rider over its gap: the front cap of the ground before the gap on the left and of the
# landing beyond it on the right (again about half light squares), and only sky through the gap
# between them (Level01's ride is the one GameLevelRideTracesTheSameRunTwice keeps at each level).
#   cmake -DPLAYER=<path> -DOUT=<dir> -DDATA=<game data folder> -DINPUT=<pedal.input> -DPNG_CHECK=<check_png.py>
#         -P GameGroundPictureTest.cmake
include("${CMAKE_CURRENT_LIST_DIR}/PlayerRun.cmake")

foreach(scene "Level02;80;0,300,400,380,8000,24000,120;0,395,298,435,0,0,120;662,395,960,435,0,0,120"
              "Level01;130;0,380,280,440,4000,12600,120;460,360,960,420,7500,22500,120;295,300,340,440,0,0,120")
  list(POP_FRONT scene level frames)
  set(PLAYER_ENV ORBEL_TEST_START_SCENE=${level})
  foreach(api 2 3)
    if(level STREQUAL "Level01")
      # Level01's ride is the pedal ride GameLevelRideTracesTheSameRunTwice.es<level> keeps (a
      # fixture), which has a screenshot of this frame.
      pedal_ride_path(ride ${api})
      pedal_ride_output(out ${api})
      set(shot "${ride}-${frames}.png")
    else()
      set(home "${OUT}/home-game-ground-${level}-es${api}")
      file(REMOVE_RECURSE "${home}")
      set(shot "${OUT}/game-ground-${level}-es${api}.png")
      run_player_in_home(out "${home}" "${DATA}" --api ${api} --frames ${frames} --input "${INPUT}" --screenshot "${shot}")
    endif()
    expect_no("${out}" "Exception")
    foreach(region IN LISTS scene)
      string(REPLACE "," ";" region "${region}")
      expect_png_region("${shot}" "${region}" "ES ${api}.0: the screenshot of ${level} does not show the ground's front cap as it should")
    endforeach()
  endforeach()
endforeach()
