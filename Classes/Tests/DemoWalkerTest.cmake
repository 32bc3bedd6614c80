# The demo's headless run to frame 300: the walker, a navigation agent standing at (-6, 3)
# behind the track, heads for the ground's far end (45, 3) around the crate at (4, 3), which
# carves its box (grown by the agent's radius: x 3 to 5, z 2 to 4) out of the mesh. It tells
# where it is and how far it still has to go at frames 1, 100, 200 and 300: it starts where it
# stands, goes on along the ground, gets nearer each time, never inside the hole and never nearer
# than the straight line to the end would allow.
#   cmake -DPLAYER=<path> -DOUT=<dir> -P DemoWalkerTest.cmake
include("${CMAKE_CURRENT_LIST_DIR}/PlayerRun.cmake")

# The run is DemoDisc2DSwingsOnItsHingeAndTellsItsAngle's (fixture demo-run-301).
demo_run_301_output(out)
# Hundredths of a printed value with two decimals.
function(hundredths result text)
  if(NOT text MATCHES "^(-?)([0-9]+)\\.([0-9][0-9])$")
    message(FATAL_ERROR "not a value with two decimals: ${text}")
  endif()
  math(EXPR value "${CMAKE_MATCH_2} * 100 + 1${CMAKE_MATCH_3} - 100")
  if(CMAKE_MATCH_1)
    math(EXPR value "-${value}")
  endif()
  set(${result} ${value} PARENT_SCOPE)
endfunction()

set(number "-?[0-9]+\\.[0-9][0-9]")
set(last_x -100000)
set(last_left 100000)
foreach(frame 1 100 200 300)
  if(NOT out MATCHES "DemoWalker frame ${frame}: at \\((${number}), (${number}), (${number})\\), remaining distance (${number})")
    message(FATAL_ERROR "no walker line at frame ${frame}:\n${out}")
  endif()
  set(line "${CMAKE_MATCH_0}")
  hundredths(x "${CMAKE_MATCH_1}")
  hundredths(y "${CMAKE_MATCH_2}")
  hundredths(z "${CMAKE_MATCH_3}")
  hundredths(left "${CMAKE_MATCH_4}")
  if(frame EQUAL 1 AND NOT line STREQUAL "DemoWalker frame 1: at (-6.00, 1.00, 3.00), remaining distance 51.07")
    message(FATAL_ERROR "the walker did not start where it stands: ${line}")
  endif()
  # On the ground (its centre 1 above it) and on the strip.
  if(NOT y EQUAL 100 OR z LESS -500 OR z GREATER 500)
    message(FATAL_ERROR "the walker left the ground: ${line}")
  endif()
  if(NOT x GREATER last_x OR NOT left LESS last_left)
    message(FATAL_ERROR "the walker did not get on toward the end: ${line}")
  endif()
  # The remaining path is at least the straight line to the end (within a hundredth each way).
  math(EXPR straight "4500 - ${x}")
  if(left LESS straight AND frame GREATER 1)
    math(EXPR short "${straight} - ${left}")
    if(short GREATER 30)
      message(FATAL_ERROR "the remaining distance is shorter than the way to the end: ${line}")
    endif()
  endif()
  if(x GREATER 300 AND x LESS 500 AND z GREATER 200 AND z LESS 400)
    message(FATAL_ERROR "the walker is inside the crate's hole: ${line}")
  endif()
  set(last_x ${x})
  set(last_left ${left})
endforeach()
