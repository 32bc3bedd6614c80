# The game starts at its main menu, and the recorded taps of menu-to-level.input lead it through
# the world select and the level list into Level01, where the pedal launches the rider. Two runs
# at each OpenGL ES level open the same scenes in the same frames; the frame before each tap
# (the main menu, the world select, the level list) and a frame of the loading scene while the
# menu music fades out before the level (its text and the world's backdrop) match their golden
# images, which
# `make goldens` writes with the same arguments. The taps of level-detail.input select the level
# list's second entry instead: the list stays, and frame 120 (its detail panel showing Level02)
# matches its golden too. Frame 500 of the recorded run of first-level.input (RIDE_INPUT: the
# rider in the air over Level01's jump, its trick's name and points shown) is the README's
# picture and matches its golden; the rider's dust is playing then.
# API picks one device level (2 or 3); without it both are run.
#   cmake -DPLAYER=<path> -DOUT=<dir> -DDATA=<game data folder> [-DAPI=<2|3>] -DINPUT=<menu-to-level.input>
#         -DDETAIL_INPUT=<level-detail.input> -DPAGES_INPUT=<menu-pages.input> -DRIDE_INPUT=<first-level.input> -DPNG_CHECK=<check_png.py> -DGOLDEN=<golden folder>
#         -P GameMenuTest.cmake
include("${CMAKE_CURRENT_LIST_DIR}/PlayerRun.cmake")

set(PLAYER_ENV ORBEL_TEST_GAME_TRACE=1)

# One run of `frames` frames (of INPUT, or of the input file given after them): its screenshot is
# game-menu-<name>.png, or with SHOTS <frames...> those presented frames' game-menu-<name>-<frame>.png;
# with RECTS <screen> it also logs and keeps the widgets of that screen of KEPT_WIDGET_RECTS.
function(menu_run result name api frames)
  cmake_parse_arguments(RUN "" "RECTS" "SHOTS" ${ARGN})
  set(input "${INPUT}")
  if(RUN_UNPARSED_ARGUMENTS)
    set(input "${RUN_UNPARSED_ARGUMENTS}")
  endif()
  if(RUN_SHOTS)
    string(REPLACE ";" "," shots "${RUN_SHOTS}")
    set(PLAYER_ENV ${PLAYER_ENV} ORBEL_TEST_SCREENSHOT_FRAMES=${shots})
  endif()
  if(RUN_RECTS)
    widget_rects_env(PLAYER_ENV ${RUN_RECTS})
  endif()
  set(home "${OUT}/home-game-menu-${name}")
  file(REMOVE_RECURSE "${home}")
  run_player_in_home(out "${home}" "${DATA}" --api ${api} --frames ${frames} --input "${input}"
                     --screenshot "${OUT}/game-menu-${name}.png")
  if(RUN_RECTS)
    keep_widget_rects(${RUN_RECTS} "${out}")
  endif()
  expect_no("${out}" "Exception")
  expect_no("${out}" "is corrupted")
  expect_no("${out}" "The referenced script on this Behaviour is missing")
  expect_no("${out}" "MainMenuController: no ")
  string(REGEX MATCHALL "RunTrace frame [0-9]+: scene [^\n]*" scenes "${out}")
  set(${result} "${scenes}" PARENT_SCOPE)
  set(${result}_out "${out}" PARENT_SCOPE)
endfunction()

if(NOT API)
  set(API 2 3)
endif()
foreach(api ${API})
  # The ES 3.0 runs of the two recordings also log the widgets of their screens for
  # GameScreensKeepTheirTextsAndButtonsApart.
  set(menu_rects "")
  set(pages_rects "")
  if(api EQUAL 3)
    set(menu_rects RECTS menus)
    set(pages_rects RECTS pages)
  endif()
  # The first run also shoots the frames before the taps and the loading scene's frame.
  set(menu_shots 9 39 79 110)
  menu_run(first first-es${api} ${api} 200 SHOTS ${menu_shots} ${menu_rects})
  menu_run(second second-es${api} ${api} 200)
  # The menu at the start; Play (released in frame 12) opens the world select, World 1 (frame
  # 42) the level list through the loading scene, and the tap on Level01's entry (frame 82) the
  # level through it. Play's scene loads in the background, so the frame it opens in may vary by
  # one; the order may not.
  string(REGEX REPLACE "RunTrace frame [0-9]+: scene " "" order "${first}")
  string(REGEX REPLACE "RunTrace frame [0-9]+: scene " "" second_order "${second}")
  if(NOT order STREQUAL second_order)
    message(FATAL_ERROR "ES ${api}.0: the two runs open different scenes:\n${first}\n--\n${second}")
  endif()
  set(expected "\"MainMenu\";\"WorldSelect\";\"Loading\";\"LevelList\";\"Loading\";\"Level01\"")
  if(NOT order STREQUAL expected)
    message(FATAL_ERROR "ES ${api}.0: the scenes opened are ${order}, not ${expected}:\n${first}")
  endif()
  # In the level the pedal held from frame 150 launches the rider.
  string(REGEX MATCH "RunTrace frame 1[5-6][0-9]: launch at x " launch "${first_out}")
  if(launch STREQUAL "")
    message(FATAL_ERROR "ES ${api}.0: the rider did not launch in Level01:\n${first_out}")
  endif()
  foreach(frame ${menu_shots})
    expect_golden("${OUT}/game-menu-first-es${api}-${frame}.png" "${GOLDEN}/GameMenu-${frame}-ES${api}.png"
                  "ES ${api}.0: frame ${frame} does not match its golden image")
  endforeach()
  # The second entry's tap selects Level02 and opens nothing.
  menu_run(detail detail-es${api} ${api} 120 "${DETAIL_INPUT}")
  string(REGEX REPLACE "RunTrace frame [0-9]+: scene " "" detail_order "${detail}")
  if(NOT detail_order STREQUAL "\"MainMenu\";\"WorldSelect\";\"Loading\";\"LevelList\"")
    message(FATAL_ERROR "ES ${api}.0: selecting the second level opened ${detail_order}:\n${detail_out}")
  endif()
  expect_golden("${OUT}/game-menu-detail-es${api}.png" "${GOLDEN}/GameMenu-Detail-120-ES${api}.png"
                "ES ${api}.0: the level detail of Level02 does not match its golden image")
  # The main menu's pages: the settings page open in frame 60, the credits page in frame 150,
  # and the front screen back in frame 200 after both close buttons, as the menu starts: one run
  # shoots the three.
  menu_run(pages pages-es${api} ${api} 200 "${PAGES_INPUT}" SHOTS 60 150 200 ${pages_rects})
  foreach(page Settings-60 Credits-150 Front-200)
    string(REGEX MATCH "[0-9]+" frame "${page}")
    set(golden "${GOLDEN}/GameMenu-${page}-ES${api}.png")
    if(page STREQUAL "Front-200")
      set(golden "${GOLDEN}/GameScene-MainMenu-60-ES${api}.png")
    endif()
    expect_golden("${OUT}/game-menu-pages-es${api}-${frame}.png" "${golden}"
                  "ES ${api}.0: the main menu's page frame ${page} does not match ${golden}")
  endforeach()
  menu_run(ride ride-es${api} ${api} 500 "${RIDE_INPUT}")
  # The rider's dust plays through the ride: its one particle system is running at the run's end
  # and holds grains.
  if(NOT ride_out MATCHES "Particle systems playing: 1, [1-9][0-9]* particles?\n")
    string(REGEX MATCH "Particle systems playing:[^\n]*" report "${ride_out}")
    message(FATAL_ERROR "ES ${api}.0: the ride's dust is not playing at frame 500: '${report}'")
  endif()
  expect_golden("${OUT}/game-menu-ride-es${api}.png" "${GOLDEN}/GameRide-500-ES${api}.png"
                "ES ${api}.0: Level01's mid-ride frame does not match its golden image")
endforeach()
