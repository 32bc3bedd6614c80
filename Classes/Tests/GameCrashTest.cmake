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

function(crash_run result name api frames)
  set(home "${OUT}/home-game-crash-${name}")
  file(REMOVE_RECURSE "${home}")
  run_player_in_home(out "${home}" "${DATA}" --api ${api} --frames ${frames} --input "${INPUT}"
                     --screenshot "${OUT}/game-crash-${name}.png")
  game_run_trace(lines "${out}")
  set(${result} "${lines}" PARENT_SCOPE)
endfunction()

crash_run(first es2 2 360)
crash_run(second es3 3 360)
if(NOT first STREQUAL second)
  message(FATAL_ERROR "the two runs' traces differ:\n${first}\n--\n${second}")
endif()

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
if(crash_frame LESS 135 OR crash_frame GREATER 160 OR CMAKE_MATCH_4 LESS 205 OR CMAKE_MATCH_4 GREATER 209)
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

# The figure before and after the crash, seen at each level. Struck by the ledge, the figure's
# parts fly on with the bike's speed, over the ledge onto the block and down to the ground beside
# the tumbling bike: 50 frames on their red rows lie apart from the bike's (two runs of rows or
# more, gaps up to 12 joined), one run before.
math(EXPR before "${crash_frame} - 2")
math(EXPR after "${crash_frame} + 50")
foreach(api 2 3)
  foreach(shot "before;${before};1" "after;${after};2+")
    list(GET shot 0 what)
    list(GET shot 1 frames)
    list(GET shot 2 runs)
    crash_run(ignored ${what}-es${api} ${api} ${frames})
    execute_process(COMMAND python3 "${PNG_CHECK}" --red-row-groups "${OUT}/game-crash-${what}-es${api}.png" 12 ${runs}
                    RESULT_VARIABLE png_code OUTPUT_VARIABLE png_out ERROR_VARIABLE png_out)
    if(NOT png_code EQUAL 0)
      message(FATAL_ERROR "ES ${api}.0, frame ${frames} (${what} the crash): ${png_out}")
    endif()
  endforeach()
endforeach()
