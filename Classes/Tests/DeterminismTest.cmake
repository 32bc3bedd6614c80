# Headless runs of the same data and input simulate the same state, frame for frame: each case
# runs the player with ORBEL_TEST_STATE_HASH=1 and compares its per-frame state hashes with those
# of the reference run (the demo level with the recorded press on the pad's right button, 300
# frames at ES 3.0). Simulation that comes later adds a case to the table.
#   cmake -DPLAYER=<path> -DOUT=<dir> -DRIGHT_PRESS=<input file> -P DeterminismTest.cmake
include("${CMAKE_CURRENT_LIST_DIR}/PlayerRun.cmake")

set(frames 300)
# One line a player-loop step: the run's first step presents no frame.
math(EXPR steps "${frames} + 1")
set(PLAYER_ENV ORBEL_TEST_STATE_HASH=1)

# Runs the player with the arguments in a home folder of its own; hands back its state lines.
function(state_run result name)
  set(home "${OUT}/home-determinism-${name}")
  file(REMOVE_RECURSE "${home}")
  run_player_in_home(out "${home}" ${ARGN})
  string(REGEX MATCHALL "state frame [0-9]+: [^\n]*" lines "${out}")
  list(LENGTH lines count)
  if(NOT count EQUAL steps)
    message(FATAL_ERROR "${name}: ${count} state lines, ${steps} expected\n${out}${out_err}")
  endif()
  set(${result} "${lines}" PARENT_SCOPE)
endfunction()

# Fails at the first frame where the two runs differ, naming the parts of the state that do.
function(expect_same_states what reference other)
  math(EXPR last "${steps} - 1")
  foreach(frame RANGE 0 ${last})
    list(GET reference ${frame} a)
    list(GET other ${frame} b)
    if(NOT a STREQUAL b)
      message(FATAL_ERROR "${what}: the state differs from frame ${frame} on:\n  ${a}\n  ${b}")
    endif()
  endforeach()
endfunction()

set(common --frames ${frames} --input "${RIGHT_PRESS}")
state_run(reference es3 ${common} --api 3)
# The rider moves: its state is not the same in every frame.
list(GET reference 0 first)
list(GET reference -1 last)
string(REGEX REPLACE "^state frame [0-9]+: " "" first "${first}")
string(REGEX REPLACE "^state frame [0-9]+: " "" last "${last}")
if(first STREQUAL last)
  message(FATAL_ERROR "the first and the last frame have the same state: nothing was simulated")
endif()
# A part of the state changes between two frames of the reference run.
function(expect_part_changes part from to while)
  list(GET reference ${from} before)
  list(GET reference ${to} after)
  string(REGEX MATCH "${part} [0-9a-f]+" before "${before}")
  string(REGEX MATCH "${part} [0-9a-f]+" after "${after}")
  if(before STREQUAL "" OR before STREQUAL after)
    message(FATAL_ERROR "the ${part} part of the state did not change while ${while}: '${before}'")
  endif()
endfunction()
# The rider's animation plays: its part changes while the rider leans into its turn.
expect_part_changes(animations 20 40 "the rider leaned")
# The sign's animator is covered: its part changes every frame while the sign swings.
expect_part_changes(animators 20 21 "the sign swung")
# The script utilities' managed state is covered: the echo panel's tween scrolls every frame.
expect_part_changes(scripts 20 21 "the echo panel scrolled")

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
  state_run(other ${name} ${common} ${args})
  expect_same_states("${what}" "${reference}" "${other}")
endforeach()
