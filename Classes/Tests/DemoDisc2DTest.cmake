# A headless run of the demo to frame 300: the 2D disc, hanging from a hinge and pushed sideways
# once at frame 1, swings; it tells the hinge's angle at frames 1, 100, 200 and 300. At frame 1
# it has not moved yet; later it has swung off the vertical, never further than a half turn.
#   cmake -DPLAYER=<path> -DOUT=<dir> -P DemoDisc2DTest.cmake
set(home "${OUT}/home-demo-disc-2d")
file(REMOVE_RECURSE "${home}")

include("${CMAKE_CURRENT_LIST_DIR}/PlayerRun.cmake")

file(REMOVE "${DEMO_RUN_301}")
run_player_in_home(out "${home}" --frames 301)
# The run is the demo's other 301-frame checks' too (fixture demo-run-301).
file(WRITE "${DEMO_RUN_301}" "${out}")
expect("${out}" "DemoDisc2D frame 1: hinge angle 0.0")
set(swung 0)
foreach(frame 100 200 300)
  if(NOT out MATCHES "DemoDisc2D frame ${frame}: hinge angle (-?[0-9]+\\.[0-9])")
    message(FATAL_ERROR "no hinge angle at frame ${frame}:\n${out}")
  endif()
  set(angle "${CMAKE_MATCH_1}")
  if(angle GREATER_EQUAL 180 OR angle LESS_EQUAL -180)
    message(FATAL_ERROR "the hinge turned ${angle} degrees by frame ${frame}")
  endif()
  if(NOT angle STREQUAL "0.0" AND NOT angle STREQUAL "-0.0")
    set(swung 1)
  endif()
endforeach()
if(NOT swung)
  message(FATAL_ERROR "the pushed disc never swung:\n${out}")
endif()
