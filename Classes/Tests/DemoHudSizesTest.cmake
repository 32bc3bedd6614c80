# Headless runs of the demo at two rendering sizes: the screen's 960 x 640, and 1024 x 768, which
# the HUD's script asks for as it starts (Screen.SetResolution, stored by the data builder's
# --rendering-size in a copy of the data folder). The HUD's corner is placed again when the size
# changes, so at either size the distance label, the progress bar and the volume slider keep the
# frame's upper left corner, and the frame is the rendering size.
#   cmake -DPLAYER=<path> -DOUT=<dir> -DDATA=<data folder> -DDATA_BUILDER=<builder> -DPNG_CHECK=<dir of the checks>
#         -P DemoHudSizesTest.cmake
include("${CMAKE_CURRENT_LIST_DIR}/PlayerRun.cmake")

rebuilt_data_copy(variant data-hud-sizes --rendering-size 1024x768)

# The label has faded in by frame 20 (half a second at 30 frames a second).
foreach(case "960x640|${DATA}" "1024x768|${variant}")
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 size)
  list(GET case 1 data)
  set(home "${OUT}/home-hud-${size}")
  file(REMOVE_RECURSE "${home}")
  set(shot "${OUT}/hud-${size}.png")
  file(REMOVE "${shot}")
  run_player_in_home(out "${home}" "${data}" --frames 20 --screenshot "${shot}")
  foreach(unwanted "OpenGLES error" "not complete" "Exception")
    expect_no("${out}${out_err}" "${unwanted}")
  endforeach()
  if(size STREQUAL "1024x768")
    expect("${out}" "DemoHud asks for a rendering size of 1024 x 768\n")
  else()
    expect_no("${out}" "DemoHud asks for a rendering size")
  endif()
  expect("${out}" "Screenshot written: ${shot} (${size})\n")
  execute_process(COMMAND "${PYTHON}" "${PNG_CHECK}/check_hud_corner.py" "${shot}" RESULT_VARIABLE code OUTPUT_VARIABLE check ERROR_VARIABLE check)
  message("${check}")
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "${size}: the HUD left the upper left corner")
  endif()
endforeach()
