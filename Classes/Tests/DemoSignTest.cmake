# The demo's headless run to frame 300: the round sign swings on its animator. Its controller
# plays the 2 s loop "SignSwing" (tilt -8 cos(pi t) degrees: -8 at 0 s, 8 at 1 s) twice, fades
# into the upright "Rest" by exit time at 4 s over 0.5 s, and swings again from 5 s. The sign's
# script tells the tilt at frames 1, 100, 200 and 300, as the frame before left it: at frame 1
# nothing has stepped; frames 99 and 199 end at 3.280 s and 6.607 s of the stepped clock (see
# DemoRideTest.cmake), 1.280 s into the second swing (tilt 5.1) and 1.607 s into the swing after
# the rest (-2.6); frame 299 ends at 9.93 s, after the third swing's two loops, at rest.
#   cmake -DPLAYER=<path> -DOUT=<dir> -P DemoSignTest.cmake
include("${CMAKE_CURRENT_LIST_DIR}/PlayerRun.cmake")

# The run is DemoDisc2DSwingsOnItsHingeAndTellsItsAngle's (fixture demo-run-301).
demo_run_301_output(out)
expect("${out}" "DemoSign frame 1: tilt 0.0\n")
expect("${out}" "DemoSign frame 300: tilt 0.0\n")
# Within 0.3 degrees of the tilt function (the clip holds it sampled 30 times a second).
foreach(check "100|51" "200|-26")
  string(REPLACE "|" ";" check "${check}")
  list(GET check 0 frame)
  list(GET check 1 tenths)
  if(NOT out MATCHES "DemoSign frame ${frame}: tilt (-?)([0-9]+)\\.([0-9])\n")
    message(FATAL_ERROR "no tilt at frame ${frame}:\n${out}")
  endif()
  math(EXPR got "${CMAKE_MATCH_2} * 10 + ${CMAKE_MATCH_3}")
  if(CMAKE_MATCH_1 STREQUAL "-")
    math(EXPR got "-${got}")
  endif()
  math(EXPR off "${got} - (${tenths})")
  if(off GREATER 3 OR off LESS -3)
    message(FATAL_ERROR "the sign's tilt at frame ${frame} is ${got} tenths of a degree, ${tenths} expected")
  endif()
endforeach()
