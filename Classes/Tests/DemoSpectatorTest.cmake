# The demo's headless run to frame 300: the spectator behind the crate cheers on its animator.
# Its controller loops the human clip "Cheer", whose right arm stands straight up with the elbow
# straight while the hand shakes and the body sways sideways over its planted feet. Its script
# tells the right hand's height at frames 1, 100, 200 and 300, as the frame before left it.
# At frame 1 nothing has stepped: the built pose, the hand under the shoulder (hips 0.95, spine
# 0.1, chest 0.2, shoulder 0.22 up: 1.47; upper arm 0.28 and forearm 0.25 down: 0.94). From then
# on the arm points up: the hand 0.53 above the shoulder, 2.00, less what the body sinks by. The
# clip holds the body's centre of mass at its rest height, so raising the arm (about a twentieth
# of the mass, lifted about half a metre) and the rest of the body's muscles taking the clip's
# pose lower the hips by a few centimetres: 1.95 within 0.06. The shake turns the hand about the
# wrist, where its height is taken, and the sway moves the body sideways only: the height holds.
#   cmake -DPLAYER=<path> -DOUT=<dir> -P DemoSpectatorTest.cmake
include("${CMAKE_CURRENT_LIST_DIR}/PlayerRun.cmake")

# The run is DemoDisc2DSwingsOnItsHingeAndTellsItsAngle's (fixture demo-run-301).
demo_run_301_output(out)
expect("${out}" "DemoSpectator frame 1: right hand at 0.94\n")
foreach(frame 100 200 300)
  if(NOT out MATCHES "DemoSpectator frame ${frame}: right hand at ([0-9]+)\\.([0-9][0-9])\n")
    message(FATAL_ERROR "no hand height at frame ${frame}:\n${out}")
  endif()
  math(EXPR got "${CMAKE_MATCH_1} * 100 + ${CMAKE_MATCH_2}")
  math(EXPR off "${got} - 195")
  if(off GREATER 6 OR off LESS -6)
    message(FATAL_ERROR "the spectator's right hand is at ${got} hundredths at frame ${frame}, 195 expected: its arm is not raised")
  endif()
endforeach()
