# The game's Level01 ridden into a crash by crash.input, with the run's trace on, at each OpenGL ES
# level: both traces are equal; the rider launches and rides into the deadly block, the end panel's retry
# button puts it back at the start, and the pedal launches it again; the menu button pauses the
# run and only the end panel's resume button resumes it. Fifty frames after the crash
# the figure's red pixels lie apart from the bike's; before it they are one.
#   cmake -DPLAYER=<path> -DOUT=<dir> -DDATA=<game data folder> -DINPUT=<crash.input> -DPNG_CHECK=<check_png.py>
#         -P GameCrashTest.cmake
include("${CMAKE_CURRENT_LIST_DIR}/PlayerRun.cmake")

# The game starts at its menu; these runs open Level01 at once.
set(PLAYER_ENV ORBEL_TEST_GAME_TRACE=1 ORBEL_TEST_START_SCENE=Level01)

# The crash frame the input asks for lies in [crash_earliest, crash_latest]; the figure is seen 2
# frames before it and 50 frames after it.
set(crash_earliest 135)
set(crash_latest 160)
set(before_crash 2)
set(after_crash 50)

# One traced run of the input's 360 frames at the level, writing the presented frames listed in
# `shots` and the frames of Level01's golden screens of this input (KEPT_LEVEL_SHOTS) as
# game-crash-es<api>-<frame>.png; the ES 3.0 run also logs the widgets of the crash end panel for
# GameScreensKeepTheirTextsAndButtonsApart.
kept_level_shots(kept_prefix golden_frames crash.input)
function(crash_run result api shots)
  set(home "${OUT}/home-game-crash-es${api}")
  file(REMOVE_RECURSE "${home}")
  list(APPEND shots ${golden_frames})
  list(REMOVE_DUPLICATES shots)
  list(SORT shots COMPARE NATURAL)
  string(REPLACE ";" "," frames "${shots}")
  set(PLAYER_ENV ${PLAYER_ENV} ORBEL_TEST_SCREENSHOT_FRAMES=${frames})
  if(api EQUAL 3)
    widget_rects_env(PLAYER_ENV crash)
  endif()
  run_player_in_home(out "${home}" "${DATA}" --api ${api} --frames 360 --input "${INPUT}"
                     --screenshot "${OUT}/game-crash-es${api}.png")
  if(api EQUAL 3)
    keep_widget_rects(crash "${out}")
  endif()
  game_run_trace(lines "${out}")
  set(${result} "${lines}" PARENT_SCOPE)
endfunction()

file(GLOB old_shots "${OUT}/game-crash-*.png")
if(old_shots)
  file(REMOVE ${old_shots})
endif()
# The ES 2.0 run comes first: it shoots every frame the figure may be seen at (before and after any
# crash frame the input allows), as the crash frame is only known from its trace.
math(EXPR first_before "${crash_earliest} - ${before_crash}")
math(EXPR last_before "${crash_latest} - ${before_crash}")
math(EXPR first_after "${crash_earliest} + ${after_crash}")
math(EXPR last_after "${crash_latest} + ${after_crash}")
set(window)
foreach(shot RANGE ${first_before} ${last_before})
  list(APPEND window ${shot})
endforeach()
foreach(shot RANGE ${first_after} ${last_after})
  list(APPEND window ${shot})
endforeach()
crash_run(first 2 "${window}")

# Launch, crash, restart at the start and a second launch, in that order.
string(REGEX MATCH "RunTrace frame ([0-9]+): launch at x 0.000;.*RunTrace frame ([0-9]+): crash at x ([0-9.]+);.*RunTrace frame ([0-9]+): restart at x 0.000;.*RunTrace frame ([0-9]+): launch at x 0.000"
       order "${first}")
if(order STREQUAL "")
  message(FATAL_ERROR "no launch, crash, restart and launch again:\n${first}")
endif()
set(crash_frame "${CMAKE_MATCH_2}")
set(crash_x "${CMAKE_MATCH_3}")
# The torso strikes the deadly block's ledge, which starts at x 25: the rider's centre is then
# within the torso's half width (0.175) of it.
if(crash_x LESS 24.7 OR crash_x GREATER 25)
  message(FATAL_ERROR "the rider did not crash into the deadly block (at x ${crash_x}):\n${first}")
endif()
# The pedal, held again from the input's frame 125, drives the rider into the block about a
# metre on; the retry button was released in frame 205.
if(crash_frame LESS crash_earliest OR crash_frame GREATER crash_latest OR CMAKE_MATCH_4 LESS 205 OR CMAKE_MATCH_4 GREATER 209)
  message(FATAL_ERROR "the crash or the restart is not where the input asks for it:\n${first}")
endif()
string(REGEX MATCHALL "restart at x" restarts "${first}")
list(LENGTH restarts count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "${count} restarts, not one:\n${first}")
endif()

# The menu button pauses the run (released in frame 305); the tap on the view's centre in frame
# 315 falls where the hidden pause panel's resume button lies and does nothing; the end panel's
# resume button (released in frame 335) resumes it.
string(REGEX MATCH "RunTrace frame ([0-9]+): pause;RunTrace frame ([0-9]+): resume" paused "${first}")
if(paused STREQUAL "" OR CMAKE_MATCH_1 LESS 305 OR CMAKE_MATCH_1 GREATER 309 OR CMAKE_MATCH_2 LESS 335 OR CMAKE_MATCH_2 GREATER 339)
  message(FATAL_ERROR "no pause from the menu button and resume from the end panel's button only:\n${first}")
endif()

# The same ride at ES 3.0 gives the same trace; it shoots the figure before and after the crash.
math(EXPR before "${crash_frame} - ${before_crash}")
math(EXPR after "${crash_frame} + ${after_crash}")
crash_run(second 3 "${before};${after}")
if(NOT first STREQUAL second)
  message(FATAL_ERROR "the two runs' traces differ:\n${first}\n--\n${second}")
endif()

# The figure before and after the crash, seen at each level (shot by the two runs). Struck by the
# ledge, the figure's parts fly on with the bike's speed, over the ledge onto the block and down to
# the ground beside the tumbling bike: 50 frames on their red rows lie apart from the bike's (two
# runs of rows or more, gaps up to 12 joined), one run before.
foreach(api 2 3)
  foreach(shot "before;${before};1" "after;${after};2+")
    list(GET shot 0 what)
    list(GET shot 1 frame)
    list(GET shot 2 runs)
    execute_process(COMMAND "${PYTHON}" "${PNG_CHECK}" --red-row-groups "${OUT}/game-crash-es${api}-${frame}.png" 12 ${runs}
                    RESULT_VARIABLE png_code OUTPUT_VARIABLE png_out ERROR_VARIABLE png_out)
    if(NOT png_code EQUAL 0)
      message(FATAL_ERROR "ES ${api}.0, frame ${frame} (${what} the crash): ${png_out}")
    endif()
  endforeach()
endforeach()
