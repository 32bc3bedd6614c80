# A headless run of the demo's first frames with a tap on the white crate: the finger lands on
# it and lifts over it, so the crate's script hears the press, the pointer arriving with it, and
# the release over it (the click before the release), each once and in that order.
#   cmake -DPLAYER=<path> -DOUT=<dir> -DTAP=<tap-crate.input> -P DemoCrateTapTest.cmake
set(home "${OUT}/home-demo-crate-tap")
file(REMOVE_RECURSE "${home}")

include("${CMAKE_CURRENT_LIST_DIR}/PlayerRun.cmake")

run_player_in_home(out "${home}" --frames 30 --input "${TAP}")
string(REGEX MATCHALL "DemoCrate [a-z]+" heard "${out}")
set(expected "DemoCrate down;DemoCrate enter;DemoCrate click;DemoCrate up")
if(NOT heard STREQUAL expected)
  message(FATAL_ERROR "the crate heard \"${heard}\", not \"${expected}\":\n${out}")
endif()
# Untouched, the crate hears nothing.
run_player_in_home(out "${home}" --frames 30)
if(out MATCHES "DemoCrate ")
  message(FATAL_ERROR "the crate heard the pointer without a tap:\n${out}")
endif()
