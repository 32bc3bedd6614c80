# The game's Level01 ridden into a crash by crash.input, with the run's trace on, at each OpenGL ES
# level: both traces are equal; the rider launches, bails out and crashes, the end panel's retry
# button puts it back at the start, and the pedal launches it again; the menu button pauses the
# run and only the end panel's resume button resumes it. Twenty frames after the crash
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
  expect_no("${out}" "Exception")
  expect_no("${out}" "is corrupted")
  string(REGEX MATCHALL "RunTrace frame [0-9]+: [^\n]*" lines "${out}")
  # The scenes opened on the way (the menu, then the level) are not the ride's.
  list(FILTER lines EXCLUDE REGEX ": scene \"")
  set(${result} "${lines}" PARENT_SCOPE)
endfunction()

crash_run(first es2 2 200)
crash_run(second es3 3 200)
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
if(crash_x LESS 1)
  message(FATAL_ERROR "the rider crashed before it moved (at x ${crash_x}):\n${first}")
endif()
# The bail-out key went down in the input's frame 40; the retry button was released in frame 72.
if(crash_frame LESS 40 OR crash_frame GREATER 45 OR CMAKE_MATCH_4 LESS 72 OR CMAKE_MATCH_4 GREATER 76)
  message(FATAL_ERROR "the crash or the restart is not where the input asks for it:\n${first}")
endif()
string(REGEX MATCHALL "restart at x" restarts "${first}")
list(LENGTH restarts count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "${count} restarts, not one:\n${first}")
endif()

# The menu button pauses the run (released in frame 142); the tap on the view's centre in frame
# 152 falls where the hidden pause panel's resume button lies and does nothing; the end panel's
# resume button (released in frame 172) resumes it.
string(REGEX MATCH "RunTrace frame ([0-9]+): pause;RunTrace frame ([0-9]+): resume" paused "${first}")
if(paused STREQUAL "" OR CMAKE_MATCH_1 LESS 142 OR CMAKE_MATCH_1 GREATER 146 OR CMAKE_MATCH_2 LESS 172 OR CMAKE_MATCH_2 GREATER 176)
  message(FATAL_ERROR "no pause from the menu button and resume from the end panel's button only:\n${first}")
endif()

# The figure before and after the crash, seen at each level. Thrown off at speed, the turned
# figure's red shows in narrow strips, so runs up to 30 columns apart count as one.
math(EXPR before "${crash_frame} - 2")
math(EXPR after "${crash_frame} + 20")
foreach(api 2 3)
  foreach(shot "before;${before};1" "after;${after};2")
    list(GET shot 0 what)
    list(GET shot 1 frames)
    list(GET shot 2 runs)
    crash_run(ignored ${what}-es${api} ${api} ${frames})
    execute_process(COMMAND python3 "${PNG_CHECK}" --red-groups "${OUT}/game-crash-${what}-es${api}.png" 30 ${runs}
                    RESULT_VARIABLE png_code OUTPUT_VARIABLE png_out ERROR_VARIABLE png_out)
    if(NOT png_code EQUAL 0)
      message(FATAL_ERROR "ES ${api}.0, frame ${frames} (${what} the crash): ${png_out}")
    endif()
  endforeach()
endforeach()
