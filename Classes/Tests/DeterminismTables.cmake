# The determinism tables, read by Classes/CMakeLists.txt (one test a run) and by
# DeterminismTest.cmake (which runs one of them and compares it with its references).
# Empty fields (no scene, not busy) are kept as list elements.

# The demo level's runs beside its reference (ES 3.0): name | what the run changes | its arguments
# beside the common ones.
set(demo_runs
  "again|the same run again|--api 3"
  "es2|ES 2.0 instead of ES 3.0 (drawing must not change the simulation)|--api 2"
  "msaa|multisampled drawing (the rider's animation and its events must not follow the renderer)|--api 3 --msaa 4")

# The game's recordings: name | input file under Tools/DemoData/Input | scene opened at once | the
# last frame a check needs (the run stops there) | the frames whose screenshots are compared. The
# first level's are the crash over the deadly block, the trick's banner in the jump and the frame
# after Level02's load; the tutorial's its end's message and the frame after Tutorial2's load.
set(game_recordings
  "first-level|Game/first-level.input||652|296,505,652"
  "tutorial|Game/tutorial.input|Tutorial1|353|280,353")
# Each recording's runs: device level | worker threads | busy (CPU hogs beside the run, the loading
# thread slowed, the driver's own rendering threads). The first run is the reference of every
# run's states; the first run at each device level the reference of that level's screenshots.
set(game_runs
  "3|4|"
  "3|0|"
  "3|1|"
  "3|4|busy"
  "3|0|"
  "3|1|"
  "2|4|"
  "2|0|"
  "2|1|"
  "2|4|"
  "2|0|"
  "2|1|")

# A run's fields: its index in game_runs, its device level, its worker threads, busy or empty, the
# name of its test and home folder (`<recording>-<index>-es<level>-w<workers>[busy]`) and whether
# it is a reference (the first run at its device level).
function(game_run_fields recording index)
  list(GET game_runs ${index} entry)
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 api)
  list(GET entry 1 workers)
  list(GET entry 2 busy)
  set(first_at_level TRUE)
  if(index GREATER 0)
    math(EXPR before "${index} - 1")
    foreach(other RANGE 0 ${before})
      list(GET game_runs ${other} other_entry)
      if(other_entry MATCHES "^${api}\\|")
        set(first_at_level FALSE)
      endif()
    endforeach()
  endif()
  set(run_api ${api} PARENT_SCOPE)
  set(run_workers ${workers} PARENT_SCOPE)
  set(run_busy "${busy}" PARENT_SCOPE)
  set(run_name "${recording}-${index}-es${api}-w${workers}${busy}" PARENT_SCOPE)
  set(run_is_reference ${first_at_level} PARENT_SCOPE)
endfunction()
