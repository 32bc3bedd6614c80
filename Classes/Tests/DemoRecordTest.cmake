# A headless run of the demo with two taps on the record button: the first starts a recording of
# the level, the second stops it and saves the movie to the camera roll. The movie and its copy
# are H.264 video with AAC sound in a QuickTime container.
#   cmake -DPLAYER=<path> -DOUT=<dir> -DRECORD=<input file> -P DemoRecordTest.cmake
set(home "${OUT}/home-demo-record")
file(REMOVE_RECURSE "${home}")

include("${CMAKE_CURRENT_LIST_DIR}/PlayerRun.cmake")

run_player_in_home(out "${home}" --frames 110 --api 2 --input "${RECORD}")
foreach(unwanted "Exception" "enabled before the recorder" "could not" "Low disc space")
  expect_no("${out}${out_err}" "${unwanted}")
endforeach()
expect("${out}" "ScreenRecorder Texture size [672, 448]\n")
set(movie "${home}/Documents/Ride.mp4")
set(copy "${home}/Pictures/Ride.mp4")
expect("${out}" "Movie ${movie} saved to the camera roll as ${copy}\n")
foreach(file IN ITEMS "${movie}" "${copy}")
  if(NOT EXISTS "${file}")
    message(FATAL_ERROR "no movie at ${file}\n${out}")
  endif()
  # The container's header names its tracks' formats: "ftyp" "qt", "avc1" video, "mp4a" sound.
  file(READ "${file}" bytes HEX)
  foreach(tag 66747970 71742020 61766331 6d703461 6d6f6f76)
    string(FIND "${bytes}" "${tag}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${file} lacks the box or format ${tag}")
    endif()
  endforeach()
endforeach()
