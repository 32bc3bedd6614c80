# Replays one scripted input file in two headless player runs and checks that both print the
# same per-frame input state, and that a bad file is refused with exit code 2:
#   cmake -DPLAYER=<path> -DOUT=<dir> -P InputReplayTest.cmake
set(input "${OUT}/replay-input.txt")
file(WRITE "${input}"
  "# one finger across the view, a held key, an accelerometer reading\n"
  "frame 0 touch 0 began 0 0\n"
  "frame 0 key down right\n"
  "frame 1 touch 0 moved 480 320\n"
  "frame 3 touch 0 ended 960 640\n"
  "frame 4 accel 0.5 -1 0\n"
  "frame 6 key up right\n")

function(run_replay result)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ORBEL_TEST_INPUT_TRACE=1 "${PLAYER}" --frames 8 --input "${input}"
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "exit code ${code}\n${out}${err}")
  endif()
  # The trace separates touches with ';', which would split a CMake list.
  string(REPLACE ";" "|" out "${out}")
  string(REGEX MATCHALL "input frame [0-9]+:[^\n]*" lines "${out}")
  list(LENGTH lines count)
  if(NOT count EQUAL 8)
    message(FATAL_ERROR "${count} input frames traced, 8 expected\n${out}")
  endif()
  set(${result} "${lines}" PARENT_SCOPE)
endfunction()

run_replay(first)
run_replay(second)
if(NOT first STREQUAL second)
  message(FATAL_ERROR "the two runs differ:\n${first}\n---\n${second}")
endif()
# The upper-left corner of the 960 x 640 view is (0, 640) on the screen; the finger then moves,
# rests, and lifts at the lower-right corner (960, 0).
foreach(expected "input frame 0: touch 0 phase 0 at (0.000, 640.000)"
                 "input frame 1: touch 0 phase 1 at (480.000, 320.000) delta (480.000, -320.000)"
                 "input frame 2: touch 0 phase 2 at (480.000, 320.000) delta (0.000, 0.000)"
                 "input frame 3: touch 0 phase 3 at (960.000, 0.000)"
                 "input frame 4: accel (0.500, -1.000, 0.000) x1")
  string(FIND "${first}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "'${expected}' missing from\n${first}")
  endif()
endforeach()

# Headless game time is stepped, so the smoothed axis is repeatable too: under the held key it
# rises at its sensitivity (3 per second, 0.1 a frame at 30 frames per second) and falls at its
# gravity once the key is up.
foreach(frame_value "2=0.1600" "6=0.5600" "7=0.4600")
  string(REPLACE "=" ";" frame_value "${frame_value}")
  list(GET frame_value 0 frame)
  list(GET frame_value 1 value)
  list(GET first ${frame} line)
  if(NOT line MATCHES " Horizontal ${value}$")
    message(FATAL_ERROR "frame ${frame}: smoothed Horizontal ${value} expected in '${line}'")
  endif()
endforeach()

# Bad files: a clear message naming the file and line, exit code 2, nothing run.
set(bad "${OUT}/replay-bad.txt")
file(WRITE "${bad}" "frame 1 touch 0 began 1 1\nframe 2 touch 0 sideways 1 1\n")
execute_process(COMMAND "${PLAYER}" --input "${bad}" RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 2 OR NOT err MATCHES "replay-bad.txt: line 2: bad touch phase 'sideways'")
  message(FATAL_ERROR "bad input file: exit code ${code}\n${out}${err}")
endif()
if(out MATCHES "applicationDidFinishLaunching")
  message(FATAL_ERROR "the player started with a bad input file")
endif()
