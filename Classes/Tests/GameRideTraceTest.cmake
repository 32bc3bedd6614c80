# The game's Level01, ridden headless by the recorded pedal input with the run's trace on, gives
# the same trace twice at each OpenGL ES level: the rider launches, is paused and resumed by taps
# on the pause button and the pause panel's resume button, rides on over the ramp's jump and the
# deadly block to the finish, and its x is logged every 100 frames.
# The last frame's screenshot shows the score label, "0", in the upper left corner.
# API picks the device level (a test each). The first run is the pedal ride the other checks of
# the input read (pedal_ride_path): it also writes its mix and the screenshots they need.
#   cmake -DPLAYER=<path> -DOUT=<dir> -DDATA=<game data folder> -DINPUT=<pedal.input> -DPNG_CHECK=<check_png.py>
#         -DAPI=<2|3> -P GameRideTraceTest.cmake
include("${CMAKE_CURRENT_LIST_DIR}/PlayerRun.cmake")

# The game starts at its menu; these runs open Level01 at once.
set(PLAYER_ENV ORBEL_TEST_GAME_TRACE=1 ORBEL_TEST_START_SCENE=Level01)

if(NOT API MATCHES "^[23]$")
  message(FATAL_ERROR "API must be 2 or 3, not '${API}'")
endif()
set(api ${API})

# A traced ride of `name` in a home of its own; further arguments go to the player.
function(trace_run result name)
  set(home "${OUT}/home-game-trace-${name}")
  file(REMOVE_RECURSE "${home}")
  run_player_in_home(out "${home}" "${DATA}" --api ${api} --frames 400 --input "${INPUT}" ${ARGN})
  expect("${out}" "Level loaded: 9 'Level01' from level8")
  # Every behaviour's stored fields match its class (a class that gains a serialized field needs
  # the level's stored list to follow): no "is corrupted", checked by game_run_trace.
  expect_no("${out}" "The referenced script on this Behaviour is missing")
  # The scenes opened on the way: the menu, then the level.
  expect("${out}" "RunTrace frame 0: scene \"MainMenu\"")
  expect("${out}" "RunTrace frame 0: scene \"Level01\"")
  game_run_trace(lines "${out}")
  set(${result} "${lines}" PARENT_SCOPE)
  set(${result}_out "${out}" PARENT_SCOPE)
endfunction()

pedal_ride_path(ride ${api})
file(REMOVE "${ride}.log" "${ride}.wav")
file(GLOB old_shots "${ride}-*.png")
if(old_shots)
  file(REMOVE ${old_shots})
endif()
set(trace_env ${PLAYER_ENV})
set(PLAYER_ENV ${trace_env} ORBEL_TEST_SCREENSHOT_FRAMES=${PEDAL_RIDE_SHOTS})
trace_run(first first-es${api} --screenshot "${ride}.png" --audio-wav "${ride}.wav")
set(PLAYER_ENV ${trace_env})
trace_run(second second-es${api} --screenshot "${OUT}/game-trace-second-es${api}.png")
if(NOT first STREQUAL second)
  message(FATAL_ERROR "ES ${api}.0: the two runs' traces differ:\n${first}\n--\n${second}")
endif()
# The pedal, held from frame 10, launches the rider three frames later, and it moves on.
list(GET first 0 launch)
if(NOT launch STREQUAL "RunTrace frame 13: launch at x 0.000")
  message(FATAL_ERROR "ES ${api}.0: the first trace line is '${launch}'")
endif()
# The tap on the pause button (released in the input's frame 62) pauses the run, the tap on the
# pause panel's resume button (released in frame 92) resumes it, each once.
list(GET first 1 pause)
list(GET first 2 resume)
if(NOT pause STREQUAL "RunTrace frame 65: pause" OR NOT resume STREQUAL "RunTrace frame 94: resume")
  message(FATAL_ERROR "ES ${api}.0: no pause and resume after the launch:\n${first}")
endif()
string(REGEX MATCHALL "RunTrace frame [0-9]+: (pause|resume)" pauses "${first}")
list(LENGTH pauses count)
if(NOT count EQUAL 2)
  message(FATAL_ERROR "ES ${api}.0: ${count} pause and resume lines, not two:\n${first}")
endif()
# The pedal carries the rider on (its drive outweighs the wheels' friction: a ride that only
# spent the launch's speed stalled near x 7), over the ramp's jump, the deadly block and the gap
# behind it (x 28 to 30.5) to the finish on the landing, uncrashed.
string(REGEX MATCH "RunTrace frame 100: rider at x ([0-9.]+)" at100 "${first}")
if(at100 STREQUAL "" OR CMAKE_MATCH_1 LESS 10)
  message(FATAL_ERROR "ES ${api}.0: the rider did not ride on: '${at100}'\n${first}")
endif()
string(REGEX MATCH "RunTrace frame [0-9]+: finish at x ([0-9]+)" finish "${first}")
if(finish STREQUAL "" OR CMAKE_MATCH_1 LESS 30)
  message(FATAL_ERROR "ES ${api}.0: the rider did not finish beyond the deadly block and the gap:\n${first}")
endif()
expect_no("${first}" "crash at x")
foreach(frame 200 300 400)
  expect("${first}" "RunTrace frame ${frame}: rider at x ")
endforeach()
# The score label's "0", 24 pixels high in white, lies within 60 x 40 pixels of the top left
# corner of the 960 x 640 frame (its bright pixels are those of one glyph), and nothing else of
# the label's line is drawn: the sky behind it has no bright pixel.
set(shot "${ride}-400.png")
foreach(region "0;0;60;40;20;200" "60;0;400;40;0;0")
  expect_png_region("${shot}" "${region}" "ES ${api}.0: the screenshot does not show the score label as it should")
endforeach()
# The ride's other checks read the first run's output, kept once its trace is known to be right.
file(WRITE "${ride}.log" "${first_out}")
