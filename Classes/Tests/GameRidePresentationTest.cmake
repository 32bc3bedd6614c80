# The game's Level01 ridden headless by the recorded pedal input, at each OpenGL ES level, as a
# player sees and hears it: the follow camera keeps the rider in the same place of its view while
# the rider rides on (the trace logs the camera's x every 100 frames, 2 units behind the
# rider plus the look-ahead of its average speed), and the ride tone of the WAV (heard against the
# level's ambience, from a run without input) is silent before
# the bike is released, rises as the pedal speeds it up, pauses with the game and sounds
# again after the resume. The ride is the one GameLevelRideTracesTheSameRunTwice keeps at each level.
#   cmake -DPLAYER=<path> -DOUT=<dir> -DDATA=<game data folder> -DMEDIA_CHECK=<check_ride_media.py>
#         -P GameRidePresentationTest.cmake
include("${CMAKE_CURRENT_LIST_DIR}/PlayerRun.cmake")

# The game starts at its menu; these runs open Level01 at once.
set(PLAYER_ENV ORBEL_TEST_GAME_TRACE=1 ORBEL_TEST_START_SCENE=Level01)

# The rider's pixels of a screenshot as "COUNT;X;Y".
function(rider_pixels result shot)
  media(line rider "${shot}")
  string(REPLACE " " ";" line "${line}")
  set(${result} "${line}" PARENT_SCOPE)
endfunction()

# Below a loudness of one from frame `first` to `last` of the caller's `tenths`.
function(expect_silent first last when)
  foreach(frame RANGE ${first} ${last})
    list(GET tenths ${frame} value)
    if(value GREATER 9)
      message(FATAL_ERROR "ES ${api}.0: the WAV sounds at frame ${frame} ${when}: ${tenths}")
    endif()
  endforeach()
endfunction()

foreach(api 2 3)
  # The ride is the pedal ride GameLevelRideTracesTheSameRunTwice.es<level> keeps (a fixture):
  # its screenshots before the launch (frame 13) and on the ride, past the pause, before the
  # finish (frame 107), its mix and its output.
  pedal_ride_path(pedal ${api})
  pedal_ride_output(out ${api})
  set(home "${OUT}/home-game-presentation-es${api}")
  file(REMOVE_RECURSE "${home}")
  # The level without input: the rider stays put and only the level's ambience sounds, which the
  # ride's WAV is heard against.
  run_player_in_home(still "${home}" "${DATA}" --api ${api} --frames 100 --audio-wav "${OUT}/game-presentation-still-es${api}.wav")
  foreach(run "${out}" "${still}")
    expect_no("${run}" "Exception")
    expect_no("${run}" "is corrupted")
    expect_no("${run}" "The referenced script on this Behaviour is missing")
  endforeach()

  string(REGEX MATCH "RunTrace frame 100: camera at x (-?[0-9.]+)" camera_line "${out}")
  set(camera_x "${CMAKE_MATCH_1}")
  string(REGEX MATCH "RunTrace frame 100: rider at x (-?[0-9.]+)" rider_line "${out}")
  set(rider_x "${CMAKE_MATCH_1}")
  if(camera_line STREQUAL "" OR rider_line STREQUAL "")
    message(FATAL_ERROR "ES ${api}.0: no camera or rider line at frame 100:\n${out}")
  endif()
  if(rider_x LESS 5)
    message(FATAL_ERROR "ES ${api}.0: the rider did not ride on: x ${rider_x}")
  endif()
  # camera x = rider x - 2 - 0.12 x the average speed (below 8 units a second here); the trace's
  # numbers have three decimals.
  string(REPLACE "." "" rider_milli "${rider_x}")
  string(REPLACE "." "" camera_milli "${camera_x}")
  math(EXPR behind "${rider_milli} - ${camera_milli}")
  if(behind LESS 2000 OR behind GREATER 3000)
    message(FATAL_ERROR "ES ${api}.0: the camera at x ${camera_x} is not 2 to 3 units behind the rider at ${rider_x}")
  endif()

  # The rider shows at the same place of the view before the launch and 6 units on, about 0.65 of
  # the view's height up from its bottom (rows 150 to 260 of 640) and left of its centre, where
  # the camera's slight turn to the right leaves room to look ahead.
  rider_pixels(start "${pedal}-12.png")
  rider_pixels(ride "${pedal}-100.png")
  list(GET start 0 start_count)
  list(GET start 1 start_x)
  list(GET start 2 start_y)
  list(GET ride 0 ride_count)
  list(GET ride 1 ride_x)
  list(GET ride 2 ride_y)
  if(start_count LESS 1000 OR ride_count LESS 1000)
    message(FATAL_ERROR "ES ${api}.0: the rider is not in view: ${start_count} and ${ride_count} of its pixels")
  endif()
  math(EXPR moved_x "${ride_x} - ${start_x}")
  math(EXPR moved_y "${ride_y} - ${start_y}")
  if(moved_x GREATER 30 OR moved_x LESS -30 OR moved_y GREATER 30 OR moved_y LESS -30)
    message(FATAL_ERROR "ES ${api}.0: the rider moved in the view from (${start_x}, ${start_y}) to (${ride_x}, ${ride_y})")
  endif()
  if(ride_y LESS 150 OR ride_y GREATER 260 OR ride_x LESS 200 OR ride_x GREATER 480)
    message(FATAL_ERROR "ES ${api}.0: the rider's pixels centre on (${ride_x}, ${ride_y}), not where the camera keeps it")
  endif()

  # The WAV's loudness per frame of the run at 30 frames a second, in tenths (the mix trails the
  # game's frames by two or three).
  loudness_tenths(tenths "${pedal}.wav" 0 96 "${OUT}/game-presentation-still-es${api}.wav")
  # Silent before the bike is released (0.36 s after the launch) and while paused (frames 65 to 93).
  expect_silent(0 17 "before the ride")
  expect_silent(68 88 "while paused")
  # Louder as the bike speeds off (frame 29 against 22) and louder still as the pedal speeds it
  # up (frame 58 a fifth above frame 29), sounding again after the resume.
  list(GET tenths 22 off)
  list(GET tenths 29 fast)
  list(GET tenths 58 faster)
  list(GET tenths 94 resumed)
  math(EXPR faster_limit "${fast} * 6 / 5")
  if(NOT fast GREATER off OR NOT faster GREATER faster_limit OR resumed LESS 50)
    message(FATAL_ERROR "ES ${api}.0: the ride tone does not follow the speed (frames 22, 29, 58, 94: ${off}, ${fast}, ${faster}, ${resumed}): ${tenths}")
  endif()
endforeach()
