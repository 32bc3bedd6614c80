# What the player tests share: a headless run in a home folder of its own, and checks of its output.

# The Python interpreter the checks run: the build's own (-DPYTHON), else python3 on the PATH.
if(NOT PYTHON)
  set(PYTHON python3)
endif()

# Runs the player with the arguments in that home folder; fails unless it exits with code 0, else
# hands back its standard output (standard error in `<result>_err` too). The caller's PLAYER_ENV
# lists further NAME=VALUE variables for the player's process.
function(run_player_in_home result home)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=XDG_DATA_HOME --unset=XDG_DOCUMENTS_DIR "HOME=${home}" ${PLAYER_ENV}
                          "${PLAYER}" ${ARGN}
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "exit code ${code}\n${out}${err}")
  endif()
  set(${result} "${out}" PARENT_SCOPE)
  set(${result}_err "${err}" PARENT_SCOPE)
endfunction()

# A copy of the data folder DATA, named "Data" (so that the built-in resources are found beside it
# as in the build) in OUT's folder `name`, which the data builder DATA_BUILDER rewrote with the
# arguments; hands back the copy's path.
function(rebuilt_data_copy result name)
  set(variant "${OUT}/${name}")
  file(REMOVE_RECURSE "${variant}")
  file(COPY "${DATA}/" DESTINATION "${variant}/Data")
  execute_process(COMMAND "${DATA_BUILDER}" "${variant}/Data" ${ARGN} RESULT_VARIABLE built)
  if(NOT built EQUAL 0)
    message(FATAL_ERROR "the data builder failed (${built})")
  endif()
  set(${result} "${variant}/Data" PARENT_SCOPE)
endfunction()

function(expect text line)
  string(FIND "${text}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "'${line}' missing from\n${text}")
  endif()
endfunction()

function(expect_no text line)
  string(FIND "${text}" "${line}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "'${line}' unexpected in\n${text}")
  endif()
endfunction()

# The shut-down released everything the engine held: the memory report at exit lists only the
# new/delete label (the GL driver's libraries keep what they allocated through it at load).
function(expect_only_new_delete_at_exit out)
  string(REGEX REPLACE ".*Memory in use at exit:\n" "" report "${out}")
  string(REGEX MATCHALL "\n  [A-Za-z0-9]+ +[0-9]+ B in [0-9]+ blocks" lines "\n${report}")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^\n  NewDelete ")
      string(STRIP "${line}" line)
      message(FATAL_ERROR "memory still in use at exit: ${line}")
    endif()
  endforeach()
endfunction()

# The lines check_ride_media.py (MEDIA_CHECK) prints for its arguments, as a list; its failure
# fails the test.
function(media result)
  execute_process(COMMAND "${PYTHON}" "${MEDIA_CHECK}" ${ARGN} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "check_ride_media.py ${ARGN}: ${out}${err}")
  endif()
  string(STRIP "${out}" out)
  string(REPLACE "\n" ";" out "${out}")
  set(${result} "${out}" PARENT_SCOPE)
endfunction()

# A WAV's loudness per frame at 30 frames a second from frame `first` to `last`, in tenths; a
# further WAV given is the run the loudness is heard against.
function(loudness_tenths result wav first last)
  media(loud loudness "${wav}" 30 ${first} ${last} ${ARGN})
  set(values "")
  foreach(value ${loud})
    string(REPLACE "." "" value "${value}")
    math(EXPR value "${value}")
    list(APPEND values ${value})
  endforeach()
  set(${result} "${values}" PARENT_SCOPE)
endfunction()

# A game run's trace lines (ORBEL_TEST_GAME_TRACE) from its output, after checking that the run
# raised no exception and found no corrupted behaviour; the scenes opened on the way (the menu,
# then the level) are left out, as they are not the ride's.
function(game_run_trace result out)
  expect_no("${out}" "Exception")
  expect_no("${out}" "is corrupted")
  string(REGEX MATCHALL "RunTrace frame [0-9]+: [^\n]*" lines "${out}")
  list(FILTER lines EXCLUDE REGEX ": scene \"")
  set(${result} "${lines}" PARENT_SCOPE)
endfunction()

# check_png.py's (PNG_CHECK) count of the bright pixels of one rectangle of a screenshot
# ("LEFT;TOP;RIGHT;BOTTOM;MIN;MAX[;LEVEL]") within its bounds; otherwise the test fails, saying
# what the screenshot should show.
function(expect_png_region shot region what)
  execute_process(COMMAND "${PYTHON}" "${PNG_CHECK}" --region "${shot}" ${region}
                  RESULT_VARIABLE png_code OUTPUT_VARIABLE png_out ERROR_VARIABLE png_out)
  if(NOT png_code EQUAL 0)
    message(FATAL_ERROR "${what}: ${png_out}")
  endif()
endfunction()

# Adds to the list in FAILED_VAR the line "<what>: <check_png.py's report>" when the screenshot does
# not match the golden image within check_png.py's (PNG_CHECK) default tolerance.
function(note_golden_mismatch failed_var shot golden what)
  execute_process(COMMAND "${PYTHON}" "${PNG_CHECK}" "${shot}" "${golden}"
                  RESULT_VARIABLE png_code OUTPUT_VARIABLE png_out ERROR_VARIABLE png_out)
  if(NOT png_code EQUAL 0)
    set(${failed_var} "${${failed_var}}${what}: ${png_out}\n" PARENT_SCOPE)
  endif()
endfunction()

# Fails with "<what>: <check_png.py's report>" when the screenshot does not match the golden image.
function(expect_golden shot golden what)
  set(failed "")
  note_golden_mismatch(failed "${shot}" "${golden}" "${what}")
  if(failed)
    message(FATAL_ERROR "${failed}")
  endif()
endfunction()

# A traced game run (PLAYER_ENV names the scene and switches the trace on) of `frames` frames at
# device level `api` on DATA with INPUT, in the home folder OUT/home-<name>: its trace lines, its
# whole output in `<result>_out`; further arguments go to the player.
function(traced_game_run result name api frames)
  set(home "${OUT}/home-${name}")
  file(REMOVE_RECURSE "${home}")
  run_player_in_home(out "${home}" "${DATA}" --api ${api} --frames ${frames} --input "${INPUT}" ${ARGN})
  game_run_trace(lines "${out}")
  set(${result} "${lines}" PARENT_SCOPE)
  set(${result}_out "${out}" PARENT_SCOPE)
endfunction()

# Fails unless the game's preferences file in that home holds the key (its text, read as
# hexadecimal); `what` names the run.
function(expect_prefs_key home key what)
  file(READ "${home}/.local/share/Preferences/com.Orbel.Rider.prefs" prefs HEX)
  string(HEX "${key}" hex)
  string(FIND "${prefs}" "${hex}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${what}: the preferences hold no ${key}")
  endif()
endfunction()

# The pedal input's first traced ride of Level01 at device level `api`, kept by
# GameLevelRideTracesTheSameRunTwice.es<api> (fixture game-pedal-ride-es<api>) for the ride's other
# checks, which read it instead of replaying the input again: its output in <path>.log, its mix in
# <path>.wav and its screenshots of the frames PEDAL_RIDE_SHOTS lists in <path>-<frame>.png.
set(PEDAL_RIDE_SHOTS 12,100,130,400)
function(pedal_ride_path result api)
  set(${result} "${OUT}/game-pedal-ride-es${api}" PARENT_SCOPE)
endfunction()

# Fails unless the file a fixture's test keeps for the tests needing it is there; `what` names it.
function(expect_kept path what)
  if(NOT EXISTS "${path}")
    message(FATAL_ERROR "${what}: not there (${path}); the test keeping it runs first")
  endif()
endfunction()

# The output a fixture's test kept in `path` (see expect_kept).
function(kept_output result path what)
  expect_kept("${path}" "${what}")
  file(READ "${path}" out)
  set(${result} "${out}" PARENT_SCOPE)
endfunction()

# The output of that ride at device level `api`, which the fixture must have left.
function(pedal_ride_output result api)
  pedal_ride_path(ride ${api})
  kept_output(out "${ride}.log" "the ES ${api}.0 pedal ride of GameLevelRideTracesTheSameRunTwice.es${api}")
  set(${result} "${out}" PARENT_SCOPE)
endfunction()

# The fields (a list) of the row of a table of "field|field|..." rows (the variable named `table`)
# whose field `index` is `key`; empty when no row's is.
function(table_row result table index key)
  set(${result} "" PARENT_SCOPE)
  foreach(row IN LISTS ${table})
    string(REPLACE "|" ";" fields "${row}")
    list(GET fields ${index} field)
    if(field STREQUAL key)
      set(${result} "${fields}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
endfunction()

# Level01's screens whose drawn widgets and live buttons GameScreensKeepTheirTextsAndButtonsApart
# checks on the ES 3.0 runs of their recordings that GameLevelScreensMatchTheirGoldens makes
# (fixture game-widget-rects): those runs log them (ORBEL_TEST_WIDGET_RECTS) and keep their output
# in OUT/widget-rects-<name>.log. name | recording | frames to check.
set(LEVEL_SCREEN_WIDGET_RECTS "finish|finish.input|300,360,420")
# The game's other screens that test checks on ES 3.0 runs other tests make anyway (fixture
# game-widget-rects too), each run going past its last frame to check: the main menu, world
# select, level list and loading scene of menu-to-level.input, the settings and credits pages of
# menu-pages.input (GameMenuLeadsIntoTheLevel.es3), both finishes of tricks.input
# (GameLevelTrickInTheJumpScores), Level02 after Level01's "Next" of next-ride.input
# (GameLevelNextGoesThroughTheLoadingScene), the first tutorial's hints and end of
# tutorial1.input (GameTutorialRidesThroughItsHints), Level01's crash end panel of crash.input
# (GameLevelCrashTumblesAndRestarts) and its pause panel of pause.input
# (GamePauseShowsItsPanelAndOnlyItsButtonResumes). name | frames to check.
set(KEPT_WIDGET_RECTS "menus|9,39,79,110" "pages|60,150" "tricks|125,135,150,170,320,330,345" "next|680,760,990"
    "tutorial|60,110,150,210,295" "crash|200" "pause|110")

# Level01's golden screens (GameLevelScreensMatchTheirGoldens) in recordings that other tests run
# anyway at both device levels with the level opened at once: those runs also shoot the screens'
# frames, as OUT/<prefix>-es<level>-<frame>.png (fixture game-level-shots), which the golden test
# compares instead of replaying the recordings (a run's screenshot of a frame is the same however
# long the run goes on). recording | shots' prefix | frames.
set(KEPT_LEVEL_SHOTS "crash.input|game-crash|140,150,200" "pause.input|game-pause|110")

# The shots' prefix (empty when the recording is not kept) and frames (a list) of a recording of
# KEPT_LEVEL_SHOTS.
function(kept_level_shots prefix_var frames_var input)
  set(${prefix_var} "" PARENT_SCOPE)
  set(${frames_var} "" PARENT_SCOPE)
  table_row(row KEPT_LEVEL_SHOTS 0 "${input}")
  if(row)
    list(GET row 1 prefix)
    list(GET row 2 frames)
    string(REPLACE "," ";" frames "${frames}")
    set(${prefix_var} "${prefix}" PARENT_SCOPE)
    set(${frames_var} "${frames}" PARENT_SCOPE)
  endif()
endfunction()

# PLAYER_ENV with the widget log of the kept screen `name` asked for; an old log of it is removed,
# so that only this run's can be checked.
function(widget_rects_env result name)
  table_row(row KEPT_WIDGET_RECTS 0 "${name}")
  if(NOT row)
    message(FATAL_ERROR "no kept widget screen '${name}' in KEPT_WIDGET_RECTS")
  endif()
  list(GET row 1 frames)
  file(REMOVE "${OUT}/widget-rects-${name}.log")
  set(${result} ${PLAYER_ENV} ORBEL_TEST_WIDGET_RECTS=${frames} PARENT_SCOPE)
endfunction()

# Keeps a run's output as the widget log of the kept screen `name`.
function(keep_widget_rects name out)
  file(WRITE "${OUT}/widget-rects-${name}.log" "${out}")
endfunction()

# The demo's headless run of 301 frames (to frame 300) in a fresh home, kept by
# DemoDisc2DSwingsOnItsHingeAndTellsItsAngle (fixture demo-run-301) in OUT/demo-run-301.log for the
# demo's other checks of what its scripts tell in those frames (the sign, the spectator, the
# walker), which read it instead of running the demo again.
set(DEMO_RUN_301 "${OUT}/demo-run-301.log")
function(demo_run_301_output result)
  kept_output(out "${DEMO_RUN_301}" "the demo's 301-frame run of DemoDisc2DSwingsOnItsHingeAndTellsItsAngle")
  set(${result} "${out}" PARENT_SCOPE)
endfunction()
