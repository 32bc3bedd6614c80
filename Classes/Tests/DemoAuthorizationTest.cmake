# Headless runs of a copy of the demo's data folder whose main camera's script asks for user
# authorization mode 4 as it starts (the data builder's --authorization-request) and waits for
# the answer. Nothing is granted for bit 4, so the permission dialog takes the GUI: at frame 10
# its window's title shows at the middle of the 960 x 640 frame, (288, 243), and the demo's "Ride"
# window is not drawn; the window's pixels match the small goldens `make goldens` crops from the
# same frame at each device level. A tap on "Allow" lets the script log "granted"; at frame 30 the
# dialog is gone and the "Ride" window is back.
#   cmake -DPLAYER=<path> -DOUT=<dir> -DDATA=<data folder> -DDATA_BUILDER=<builder> -DPNG_CHECK=<check_png.py>
#         -DGOLDEN=<golden folder> -DALLOW=<allow-authorization.input> -P DemoAuthorizationTest.cmake
include("${CMAKE_CURRENT_LIST_DIR}/PlayerRun.cmake")

rebuilt_data_copy(variant data-authorization --authorization-request 4)

# The bright pixels of a rectangle of the screenshot must be in [least, most]: the dialog's title
# "Permission request" in white (235) across the window's top, the "Ride" title's light grey (200).
function(expect_region shot what left top right bottom least most level)
  execute_process(COMMAND "${PYTHON}" "${PNG_CHECK}" --region "${shot}" ${left} ${top} ${right} ${bottom} ${least} ${most} ${level}
                  RESULT_VARIABLE code OUTPUT_VARIABLE text ERROR_VARIABLE text)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "${what}: ${text}")
  endif()
endfunction()

set(home "${OUT}/home-authorization")
foreach(api 2 3)
  file(REMOVE_RECURSE "${home}")
  set(shot "${OUT}/authorization-es${api}.png")
  file(REMOVE "${shot}")
  run_player_in_home(out "${home}" "${variant}" --frames 10 --api ${api} --screenshot "${shot}")
  execute_process(COMMAND "${PYTHON}" "${PNG_CHECK}" --crop-against "${shot}" 288 243 "${GOLDEN}/AuthorizationDialog-ES${api}.png" 8 0.01
                  RESULT_VARIABLE code OUTPUT_VARIABLE text ERROR_VARIABLE text)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "the dialog's window at ES ${api}.0 differs from its golden: ${text}")
  endif()
endforeach()

foreach(run "asked|10|none" "allowed|30|${ALLOW}")
  string(REPLACE "|" ";" run "${run}")
  list(GET run 0 name)
  list(GET run 1 frames)
  list(GET run 2 input)
  set(input_args)
  if(NOT input STREQUAL "none")
    set(input_args --input "${input}")
  endif()
  file(REMOVE_RECURSE "${home}")
  set(shot "${OUT}/authorization-${name}.png")
  file(REMOVE "${shot}")
  run_player_in_home(out "${home}" "${variant}" --frames ${frames} ${input_args} --screenshot "${shot}")
  expect("${out}" "DemoAuthorizationRequest asks for mode 4\n")
  foreach(unwanted "Exception" "couldn't be created" "Can't add component")
    expect_no("${out}${out_err}" "${unwanted}")
  endforeach()
  if(name STREQUAL "asked")
    expect_no("${out}" "DemoAuthorizationRequest granted")
    expect_region("${shot}" "the dialog's title" 400 246 560 264 100 2000 235)
    expect_region("${shot}" "the Ride window while the dialog shows" 90 527 145 545 0 0 200)
  else()
    if(NOT out MATCHES "DemoAuthorizationRequest granted at frame (2[0-9])\n")
      message(FATAL_ERROR "no grant after the tap on Allow:\n${out}")
    endif()
    expect_region("${shot}" "the dialog after the answer" 400 246 560 264 0 0 235)
    expect_region("${shot}" "the Ride window after the answer" 90 527 145 545 20 2000 200)
  endif()
endforeach()
