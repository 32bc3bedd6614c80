# Headless runs of the demo with capture devices: with a camera in ORBEL_WEBCAMS the billboard
# shows its picture; with a microphone in ORBEL_AUDIO_INPUTS a second is recorded and played
# through the rider's engine source. Without either the script says nothing. In a window the
# microphone is the sound card's capture device (SDL's disk driver, reading silence).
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

# In a window (SDL's off-screen video), with the disk driver's capture device and no listed input.
file(REMOVE_RECURSE "${home}")
set(PLAYER_ENV "SDL_VIDEODRIVER=offscreen" "SDL_AUDIODRIVER=disk" "SDL_DISKAUDIOFILEIN=/dev/zero"
               "SDL_DISKAUDIOFILE=${OUT}/demo-capture-window.raw")
run_player_in_home(out "${home}" --window --frames 90)
expect("${out}" "DemoCaptureDevices records a second from System audio capture device")
expect("${out}" "DemoCaptureDevices plays the recording through the rider")
expect_no("${out}" "DemoCaptureDevices shows camera")
file(REMOVE "${OUT}/demo-capture-window.raw")
