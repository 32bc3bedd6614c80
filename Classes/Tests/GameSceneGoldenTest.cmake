# Frame 60 of the game's scenes (SCENES, "|"-separated: the main menu as the game starts, each
# other scene opened at once) at each OpenGL ES level matches its golden image, which
# `make goldens` writes with the same arguments (GameScene-<scene>-60-ES<level>.png).
#   cmake -DPLAYER=<path> -DOUT=<dir> -DDATA=<game data folder> -DSCENES=<a|b> -DPNG_CHECK=<check_png.py>
#         -DGOLDEN=<golden folder> -P GameSceneGoldenTest.cmake
include("${CMAKE_CURRENT_LIST_DIR}/PlayerRun.cmake")

string(REPLACE "|" ";" scenes "${SCENES}")
set(failed "")
foreach(api 2 3)
  foreach(scene ${scenes})
    set(start "${scene}")
    if(scene STREQUAL "MainMenu")
      set(start "")
    endif()
    set(PLAYER_ENV "ORBEL_TEST_START_SCENE=${start}")
    set(home "${OUT}/home-game-scene-${scene}-es${api}")
    set(shot "${OUT}/game-scene-${scene}-es${api}.png")
    file(REMOVE_RECURSE "${home}")
    run_player_in_home(out "${home}" "${DATA}" --frames 60 --api ${api} --screenshot "${shot}")
    expect_no("${out}" "Exception")
    note_golden_mismatch(failed "${shot}" "${GOLDEN}/GameScene-${scene}-60-ES${api}.png"
                         "ES ${api}.0 ${scene}: frame 60 does not match its golden image")
  endforeach()
endforeach()
if(failed)
  message(FATAL_ERROR "${failed}")
endif()
