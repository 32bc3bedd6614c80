# Headless runs of the same data and input simulate the same state, frame for frame: each case
# runs the player with ORBEL_TEST_STATE_HASH=1 and compares its per-step state hashes with those
# of its table's reference run. TABLE picks the table:
#   demo        the demo level with the recorded press on the pad's right button, 300 frames at
#               ES 3.0, against the same run again, at ES 2.0 and multisampled
#   <recording> one of the game's recordings (game_recordings below), replayed at both device
#               levels with 0, 1 and 4 worker threads, twice each, one of the runs on a busy
#               machine: equal hashes at every step, and byte-identical screenshots of the listed
#               frames at each device level; the replays keep the seed and the level loads their
#               recording lists (a load at another frame stops a replay with exit code 3)
#   cmake -DPLAYER=<path> -DOUT=<dir> -DTABLE=<table> [-DRIGHT_PRESS=<input file>]
#         [-DDATA=<game data folder> -DINPUTS=<Tools/DemoData/Input>] -P DeterminismTest.cmake
# Empty fields of the tables below (no scene, not busy) are kept as list elements.
cmake_policy(SET CMP0007 NEW)
include("${CMAKE_CURRENT_LIST_DIR}/PlayerRun.cmake")

# The game's recordings: name | input file under INPUTS | scene opened at once | the last frame a
# check needs (the run stops there) | the frames whose screenshots are compared. The first level's
# are the crash over the deadly block, the trick's banner in the jump and the frame after Level02's
# load; the tutorial's its end's message and the frame after Tutorial2's load.
set(game_recordings
  "first-level|Game/first-level.input||652|296,505,652"
  "tutorial|Game/tutorial.input|Tutorial1|353|280,353")
# Each recording's runs: device level | worker threads | busy (CPU hogs beside the run, the loading
# thread slowed, the driver's own rendering threads). The first is the reference.
set(game_runs
  "3|4|"
  "3|0|"
  "3|1|"
  "3|4|busy"
  "3|0|"
  "3|1|"
  "2|4|"
  "2|0|"
  "2|1|"
  "2|4|"
  "2|0|"
  "2|1|")

set(PLAYER_ENV ORBEL_TEST_STATE_HASH=1)

# The state lines of a run's output, `steps` of them or the test fails.
function(state_lines result name steps out)
  string(REGEX MATCHALL "state frame [0-9]+: [^\n]*" lines "${out}")
  list(LENGTH lines count)
  if(NOT count EQUAL steps)
    message(FATAL_ERROR "${name}: ${count} state lines, ${steps} expected\n${out}")
  endif()
  set(${result} "${lines}" PARENT_SCOPE)
endfunction()

# Runs the player with the arguments in a home folder of its own; hands back its state lines.
function(state_run result name steps)
  set(home "${OUT}/home-determinism-${name}")
  file(REMOVE_RECURSE "${home}")
  run_player_in_home(out "${home}" ${ARGN})
  state_lines(lines ${name} ${steps} "${out}${out_err}")
  set(${result} "${lines}" PARENT_SCOPE)
endfunction()

# Fails at the first frame where the two runs differ, naming the parts of the state that do.
function(expect_same_states what reference other)
  list(LENGTH reference steps)
  math(EXPR last "${steps} - 1")
  foreach(frame RANGE 0 ${last})
    list(GET reference ${frame} a)
    list(GET other ${frame} b)
    if(NOT a STREQUAL b)
      message(FATAL_ERROR "${what}: the state differs from frame ${frame} on:\n  ${a}\n  ${b}")
    endif()
  endforeach()
endfunction()

# A part of the state changes between two frames of the reference run.
function(expect_part_changes reference part from to while)
  list(GET reference ${from} before)
  list(GET reference ${to} after)
  string(REGEX MATCH "${part} [0-9a-f]+" before "${before}")
  string(REGEX MATCH "${part} [0-9a-f]+" after "${after}")
  if(before STREQUAL "" OR before STREQUAL after)
    message(FATAL_ERROR "the ${part} part of the state did not change while ${while}: '${before}'")
  endif()
endfunction()

if(TABLE STREQUAL "demo")
  set(frames 300)
  # One line a player-loop step: the run's first step presents no frame.
  math(EXPR steps "${frames} + 1")
  set(common --frames ${frames} --input "${RIGHT_PRESS}")
  state_run(reference es3 ${steps} ${common} --api 3)
  # The rider moves: its state is not the same in every frame.
  list(GET reference 0 first)
  list(GET reference -1 last)
  string(REGEX REPLACE "^state frame [0-9]+: " "" first "${first}")
  string(REGEX REPLACE "^state frame [0-9]+: " "" last "${last}")
  if(first STREQUAL last)
    message(FATAL_ERROR "the first and the last frame have the same state: nothing was simulated")
  endif()
  # The rider's animation plays: its part changes while the rider leans into its turn.
  expect_part_changes("${reference}" animations 20 40 "the rider leaned")
  # The sign's animator is covered: its part changes every frame while the sign swings.
  expect_part_changes("${reference}" animators 20 21 "the sign swung")
  # The script utilities' managed state is covered: the echo panel's tween scrolls every frame.
  expect_part_changes("${reference}" scripts 20 21 "the echo panel scrolled")

  # name | what the run changes | its arguments beside the common ones
  set(cases
    "again|the same run again|--api 3"
    "es2|ES 2.0 instead of ES 3.0 (drawing must not change the simulation)|--api 2"
    "msaa|multisampled drawing (the rider's animation and its events must not follow the renderer)|--api 3 --msaa 4")
  foreach(case IN LISTS cases)
    string(REPLACE "|" ";" case "${case}")
    list(GET case 0 name)
    list(GET case 1 what)
    list(GET case 2 args)
    separate_arguments(args UNIX_COMMAND "${args}")
    state_run(other ${name} ${steps} ${common} ${args})
    expect_same_states("${what}" "${reference}" "${other}")
  endforeach()
  return()
endif()

# A game recording's table.
set(recording "")
foreach(entry IN LISTS game_recordings)
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 name)
  if(name STREQUAL TABLE)
    set(recording "${entry}")
  endif()
endforeach()
if(recording STREQUAL "")
  message(FATAL_ERROR "no determinism table '${TABLE}'")
endif()
list(GET recording 1 input)
list(GET recording 2 scene)
list(GET recording 3 frames)
list(GET recording 4 shots)
math(EXPR steps "${frames} + 1")
string(REPLACE "," ";" shot_frames "${shots}")

set(run 0)
foreach(entry IN LISTS game_runs)
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 api)
  list(GET entry 1 workers)
  list(GET entry 2 busy)
  set(name "${TABLE}-${run}-es${api}-w${workers}${busy}")
  set(what "run ${run} (ES ${api}.0, ${workers} worker threads${busy})")
  set(home "${OUT}/home-determinism-${name}")
  file(REMOVE_RECURSE "${home}")
  file(MAKE_DIRECTORY "${home}")
  set(env "HOME=${home}" ORBEL_TEST_STATE_HASH=1 "ORBEL_TEST_START_SCENE=${scene}" "ORBEL_TEST_WORKER_THREADS=${workers}"
      "ORBEL_TEST_SCREENSHOT_FRAMES=${shots}")
  set(hogs "")
  if(busy)
    # Two processes spin beside the run (each ends by itself after five minutes at the latest) and
    # the loading thread waits before each load, as on a loaded machine.
    list(APPEND env ORBEL_TEST_LOADING_DELAY_MS=40)
    execute_process(COMMAND sh -c "for i in 1 2; do timeout 300 sh -c 'while :; do :; done' >/dev/null 2>&1 & echo $!; done"
                    OUTPUT_VARIABLE hogs)
    string(REGEX MATCHALL "[0-9]+" hogs "${hogs}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=XDG_DATA_HOME --unset=XDG_DOCUMENTS_DIR ${env}
                          "${PLAYER}" "${DATA}" --api ${api} --frames ${frames} --input "${INPUTS}/${input}"
                          --screenshot "${home}/shot.png"
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(hogs)
    execute_process(COMMAND kill ${hogs} ERROR_QUIET)
  endif()
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "${what}: exit code ${code}\n${out}${err}")
  endif()
  expect_no("${out}" "Exception")
  state_lines(lines "${what}" ${steps} "${out}")
  if(run EQUAL 0)
    set(reference "${lines}")
    # The run rides: its bodies move and the level changes.
    expect_part_changes("${reference}" bodies 10 ${frames} "the recording was replayed")
    expect_part_changes("${reference}" objects 10 ${frames} "the recording was replayed")
  else()
    expect_same_states("${what}" "${reference}" "${lines}")
  endif()
  # Each frame's screenshot is the same at one device level, whatever the worker count or load.
  foreach(frame IN LISTS shot_frames)
    set(shot "${home}/shot-${frame}.png")
    string(FIND "${out}" "Screenshot written: ${shot} " written)
    if(written EQUAL -1)
      message(FATAL_ERROR "${what}: the screenshot of frame ${frame} was not written\n${out}${err}")
    endif()
    file(SHA256 "${shot}" digest)
    if(NOT DEFINED first_shot_es${api}_${frame})
      set(first_shot_es${api}_${frame} "${digest}")
      set(first_shot_name_es${api}_${frame} "${shot}")
    elseif(NOT digest STREQUAL first_shot_es${api}_${frame})
      message(FATAL_ERROR "${what}: frame ${frame} differs from the first ES ${api}.0 run's: ${shot}, ${first_shot_name_es${api}_${frame}}")
    endif()
  endforeach()
  # What a run that agreed leaves is not needed any more, but the first run's screenshots at each
  # device level, which the others are compared with.
  if(NOT first_shot_run_es${api})
    set(first_shot_run_es${api} TRUE)
  else()
    file(REMOVE_RECURSE "${home}")
  endif()
  math(EXPR run "${run} + 1")
endforeach()
