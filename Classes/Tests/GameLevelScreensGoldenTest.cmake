# Level01's screens past its start as the recordings reach them (the level opened at once), at each
# OpenGL ES level, match their golden images, which `make goldens` writes with the same arguments
# (GameLevel01-<screen>-<frame>-ES<level>.png): the strike itself, the figure knocked off the
# bike against the block with the ride controls gone and the end panel not yet in (crash.input
# frame 140, two frames after the crash), the end panel sliding in over the tumbling figure
# (frame 150), the crash's end panel with its three buttons (frame 200), paused with
# the pause panel and its resume button (pause.input frame 110), and the finish with the level menu,
# the counted score and the medals lit (finish.input frame 420), and the HUD with its controls after
# the control mode's switch, its icons in their second set (modes.input frame 40). Whole frames are compared within
# check_png's default tolerance, so the controls' icons, the panels' buttons and every text are held.
#   cmake -DPLAYER=<path> -DOUT=<dir> -DDATA=<game data folder> -DINPUTS=<input folder>
#         -DPNG_CHECK=<check_png.py> -DGOLDEN=<golden folder> -P GameLevelScreensGoldenTest.cmake
include("${CMAKE_CURRENT_LIST_DIR}/PlayerRun.cmake")

# name | recording | frame; the Makefile's GAME_LEVEL_SCREENS lists the same. One run of each
# recording at each device level shoots all of its frames (its frames are the same as those of a
# run that ends at each: a player run's screenshot is the presented frame, however long it goes on);
# the recordings of KEPT_LEVEL_SHOTS are not run here: their frames are the shots their tests keep.
set(screens "Tumble|crash.input|140" "Crash|crash.input|150" "CrashPanel|crash.input|200" "Paused|pause.input|110" "Finish|finish.input|420"
    "Modes|modes.input|40")
set(recordings "")
foreach(screen IN LISTS screens)
  string(REPLACE "|" ";" fields "${screen}")
  list(GET fields 1 input)
  list(GET fields 2 frame)
  kept_level_shots(kept_prefix kept_frames "${input}")
  if(kept_prefix)
    list(FIND kept_frames "${frame}" shot_at)
    if(shot_at EQUAL -1)
      message(FATAL_ERROR "frame ${frame} of ${input} is not among the frames KEPT_LEVEL_SHOTS has shot: ${kept_frames}")
    endif()
    continue()
  endif()
  string(MAKE_C_IDENTIFIER "${input}" key)
  list(FIND recordings "${input}" known)
  if(known EQUAL -1)
    list(APPEND recordings "${input}")
    set(frames_${key} "")
  endif()
  list(APPEND frames_${key} ${frame})
endforeach()
set(failed "")
foreach(api 2 3)
  foreach(input IN LISTS recordings)
    string(MAKE_C_IDENTIFIER "${input}" key)
    set(frames ${frames_${key}})
    list(GET frames -1 last)
    string(REPLACE ";" "," shots "${frames}")
    set(PLAYER_ENV ORBEL_TEST_START_SCENE=Level01 ORBEL_TEST_SCREENSHOT_FRAMES=${shots})
    # At ES 3.0 the run also logs the widgets of the frames the overlap test checks (see
    # LEVEL_SCREEN_WIDGET_RECTS), a late update's log: the run goes one frame past the last.
    set(rects_name "")
    if(api EQUAL 3)
      table_row(row LEVEL_SCREEN_WIDGET_RECTS 1 "${input}")
      if(row)
        list(GET row 0 rects_name)
        list(GET row 2 rects_frames)
        list(APPEND PLAYER_ENV ORBEL_TEST_WIDGET_RECTS=${rects_frames})
        string(REPLACE "," ";" rects_frames "${rects_frames}")
        list(GET rects_frames -1 rects_last)
        if(NOT rects_last LESS last)
          math(EXPR last "${rects_last} + 1")
        endif()
      endif()
    endif()
    set(home "${OUT}/home-game-level-${key}-es${api}")
    file(REMOVE_RECURSE "${home}")
    if(rects_name)
      file(REMOVE "${OUT}/widget-rects-${rects_name}.log")
    endif()
    run_player_in_home(out "${home}" "${DATA}" --frames ${last} --api ${api} --input "${INPUTS}/${input}"
                       --screenshot "${OUT}/game-level-${key}-es${api}.png")
    if(rects_name)
      file(WRITE "${OUT}/widget-rects-${rects_name}.log" "${out}")
    endif()
    expect_no("${out}" "Exception")
  endforeach()
  foreach(screen IN LISTS screens)
    string(REPLACE "|" ";" fields "${screen}")
    list(GET fields 0 name)
    list(GET fields 1 input)
    list(GET fields 2 frame)
    string(MAKE_C_IDENTIFIER "${input}" key)
    set(shot "${OUT}/game-level-${key}-es${api}-${frame}.png")
    kept_level_shots(kept_prefix kept_frames "${input}")
    if(kept_prefix)
      set(shot "${OUT}/${kept_prefix}-es${api}-${frame}.png")
      expect_kept("${shot}" "ES ${api}.0 ${name}: the shot of ${input}'s run (see KEPT_LEVEL_SHOTS)")
    endif()
    note_golden_mismatch(failed "${shot}" "${GOLDEN}/GameLevel01-${name}-${frame}-ES${api}.png"
                         "ES ${api}.0 ${name}: frame ${frame} does not match its golden image")
  endforeach()
endforeach()
if(failed)
  message(FATAL_ERROR "${failed}")
endif()
