# Headless runs of the same data and input simulate the same state, frame for frame: each case
# runs the player with ORBEL_TEST_STATE_HASH=1 and compares its per-step state hashes with those
# of its table's reference run. TABLE picks the table:
#   demo        the demo level with the recorded press on the pad's right button, 300 frames at
#               ES 3.0, against the same run again, at ES 2.0 and multisampled (demo_runs in
#               DeterminismTables.cmake); RUN names the run: `reference` leaves its states for
#               the others (its test is their fixture)
#   <recording> one of the game's recordings (game_recordings in DeterminismTables.cmake), replayed at
#               both device levels with 0, 1 and 4 worker threads, twice each, one of the runs on a
#               busy machine (game_runs): equal hashes at every step, and byte-identical
#               screenshots of the listed frames at each device level; the replays keep the seed and
#               the level loads their recording lists (a load at another frame stops a replay with
#               exit code 3). RUN picks the one run of game_runs this test replays: the first run
#               leaves its states for the others to compare with, the first run at each device
#               level its screenshots (their tests are the fixtures the other runs' tests need)
#   cmake -DPLAYER=<path> -DOUT=<dir> -DTABLE=<table> -DRUN=<run> [-DRIGHT_PRESS=<input file>]
#         [-DDATA=<game data folder> -DINPUTS=<Tools/DemoData/Input>] -P DeterminismTest.cmake
cmake_policy(SET CMP0007 NEW)
include("${CMAKE_CURRENT_LIST_DIR}/PlayerRun.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/DeterminismTables.cmake")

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

if(NOT DEFINED RUN)
  message(FATAL_ERROR "a determinism test runs one run of its table: -DRUN=<run>")
endif()
# Where a table's reference leaves the states the other runs compare with.
set(table_dir "${OUT}/determinism-${TABLE}")
set(reference_states "${table_dir}/reference-states.txt")
file(MAKE_DIRECTORY "${table_dir}")

# The reference run's state lines, kept for the table's other runs.
function(keep_reference_states lines)
  string(REPLACE ";" "\n" text "${lines}")
  file(WRITE "${reference_states}" "${text}\n")
endfunction()

# The state lines the table's reference run kept; `what` names the run that needs them.
function(kept_reference_states result what)
  expect_kept("${reference_states}" "${what}: the reference run's states")
  file(STRINGS "${reference_states}" lines)
  set(${result} "${lines}" PARENT_SCOPE)
endfunction()

if(TABLE STREQUAL "demo")
  set(frames 300)
  # One line a player-loop step: the run's first step presents no frame.
  math(EXPR steps "${frames} + 1")
  set(common --frames ${frames} --input "${RIGHT_PRESS}")
  if(RUN STREQUAL "reference")
    file(REMOVE "${reference_states}")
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
    keep_reference_states("${reference}")
    return()
  endif()
  set(case "")
  foreach(entry IN LISTS demo_runs)
    if(entry MATCHES "^${RUN}\\|")
      string(REPLACE "|" ";" case "${entry}")
    endif()
  endforeach()
  if(case STREQUAL "")
    message(FATAL_ERROR "no demo run '${RUN}'")
  endif()
  list(GET case 1 what)
  list(GET case 2 args)
  separate_arguments(args UNIX_COMMAND "${args}")
  state_run(other ${RUN} ${steps} ${common} ${args})
  kept_reference_states(reference "${what}")
  expect_same_states("${what}" "${reference}" "${other}")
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

game_run_fields(${TABLE} ${RUN})
set(name "${run_name}")
set(api ${run_api})
set(workers ${run_workers})
set(busy "${run_busy}")
set(what "run ${RUN} (ES ${api}.0, ${workers} worker threads${busy})")
set(home "${OUT}/home-determinism-${name}")
file(REMOVE_RECURSE "${home}")
file(MAKE_DIRECTORY "${home}")
if(RUN EQUAL 0)
  file(REMOVE "${reference_states}")
endif()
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
if(RUN EQUAL 0)
  # The run rides: its bodies move and the level changes.
  expect_part_changes("${lines}" bodies 10 ${frames} "the recording was replayed")
  expect_part_changes("${lines}" objects 10 ${frames} "the recording was replayed")
  keep_reference_states("${lines}")
else()
  kept_reference_states(reference "${what}")
  expect_same_states("${what}" "${reference}" "${lines}")
endif()
# Each frame's screenshot is the same at one device level, whatever the worker count or load: the
# first run at the level keeps its screenshots, the others are compared with them.
if(NOT run_is_reference)
  foreach(index RANGE 0 ${RUN})
    game_run_fields(${TABLE} ${index})
    if(run_is_reference AND run_api EQUAL api)
      set(reference_home "${OUT}/home-determinism-${run_name}")
    endif()
  endforeach()
endif()
foreach(frame IN LISTS shot_frames)
  set(shot "${home}/shot-${frame}.png")
  string(FIND "${out}" "Screenshot written: ${shot} " written)
  if(written EQUAL -1)
    message(FATAL_ERROR "${what}: the screenshot of frame ${frame} was not written\n${out}${err}")
  endif()
  if(reference_home)
    set(reference_shot "${reference_home}/shot-${frame}.png")
    expect_kept("${reference_shot}" "${what}: the first ES ${api}.0 run's screenshot of frame ${frame}")
    file(SHA256 "${shot}" digest)
    file(SHA256 "${reference_shot}" reference_digest)
    if(NOT digest STREQUAL reference_digest)
      message(FATAL_ERROR "${what}: frame ${frame} differs from the first ES ${api}.0 run's: ${shot}, ${reference_shot}")
    endif()
  endif()
endforeach()
# What a run that agreed leaves is not needed any more, but the references' screenshots.
if(reference_home)
  file(REMOVE_RECURSE "${home}")
endif()
