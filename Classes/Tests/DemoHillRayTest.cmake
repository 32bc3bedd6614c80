# A headless run of the demo's first frames: the hill behind the track, a terrain with its
# collider (64 x 8 x 64 from (-32, -12, 20)), is hit by its script's ray straight down a quarter
# across and three quarters along, at the point above (-16, 68) on its slope, and the hit's
# texture coordinate is that place across the terrain, (0.25, 0.75); the terrain's sampled height
# there is the hit's height above the terrain's own (-12).
#   cmake -DPLAYER=<path> -DOUT=<dir> -P DemoHillRayTest.cmake
set(home "${OUT}/home-demo-hill-ray")
file(REMOVE_RECURSE "${home}")

include("${CMAKE_CURRENT_LIST_DIR}/PlayerRun.cmake")

run_player_in_home(out "${home}" --frames 3)
if(NOT out MATCHES "DemoHillRay hit Hill at \\(-16\\.00, (-[0-9]+)\\.([0-9][0-9]), 68\\.00\\), texture coordinate \\(0\\.25, 0\\.75\\), sampled height ([0-9]+)\\.([0-9][0-9])")
  message(FATAL_ERROR "no hit on the hill:\n${out}")
endif()
set(height "${CMAKE_MATCH_1}.${CMAKE_MATCH_2}")
# In hundredths: the hit's height (negative) + 1200 is the sampled height, within 2.
math(EXPR hit "${CMAKE_MATCH_1} * 100 - 1${CMAKE_MATCH_2} + 100")
math(EXPR sampled "${CMAKE_MATCH_3} * 100 + 1${CMAKE_MATCH_4} - 100")
math(EXPR difference "${hit} + 1200 - ${sampled}")
if(difference LESS -2 OR difference GREATER 2)
  message(FATAL_ERROR "the sampled height ${CMAKE_MATCH_3}.${CMAKE_MATCH_4} is not the hit's ${height} above -12")
endif()
# The hill rises from -12 at its edge to -4 at its middle; there it is between.
if(height LESS_EQUAL -12 OR height GREATER_EQUAL -4)
  message(FATAL_ERROR "the ray hit the hill at height ${height}")
endif()
