# Headless runs of the demo with capture devices: with a camera in ORBEL_WEBCAMS the billboard
# shows its picture; with a microphone in ORBEL_AUDIO_INPUTS a second is recorded and played
# through the rider's engine source. Without either the script says nothing.
#   cmake -DPLAYER=<path> -DOUT=<dir> -P DemoCaptureTest.cmake
set(home "${OUT}/home-demo-capture")
file(REMOVE_RECURSE "${home}")

include("${CMAKE_CURRENT_LIST_DIR}/PlayerRun.cmake")

set(PLAYER_ENV "ORBEL_WEBCAMS=Demo Cam" "ORBEL_AUDIO_INPUTS=Demo Mic:tone")
run_player_in_home(out "${home}" --frames 90)
expect("${out}" "DemoCaptureDevices shows camera Demo Cam")
expect("${out}" "DemoCaptureDevices camera frame 640 x 480")
expect("${out}" "DemoCaptureDevices records a second from Demo Mic")
expect("${out}" "DemoCaptureDevices plays the recording through the rider")

set(PLAYER_ENV)
file(REMOVE_RECURSE "${home}")
run_player_in_home(out "${home}" --frames 90)
expect_no("${out}" "DemoCaptureDevices")
