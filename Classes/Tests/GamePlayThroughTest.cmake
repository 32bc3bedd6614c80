# The recorded game run `make run` replays (first-level.input: the menu, world 1, Level01 with a
# crash, a restart, a pause and a resume, the finish, next into Level02, a quit), replayed as
# `make run` does, on fresh preferences with the same command line. MODE says which runs:
#   headless  at ES 3.0 and 2.0: the game's summary (scenes in order; Level01 finished with its
#             crash, restart, score and best; Level02 open), the preferences and Game Center file
#             it wrote; a second ES 3.0 run gives the same trace (the scenes' frames too),
#             preferences, Game Center file and last frame, byte for byte; the recording made
#             during the replay is the file itself
#   window    at ES 3.0 in a window under Xvfb, where the file's lines are window events: the
#             recording is the file again and the trace the one the headless mode's ES 3.0 run
#             left (play-es3.trace; that test is this one's fixture)
#   tutorial  tutorial.input (INPUT) from Tutorial1 into Tutorial2 at ES 2.0 and 3.0
#   refusals  --record-input's bad cases, each ending before the first frame
#   written   hand-written inputs, each ending in its scene with its preferences
#   cmake -DPLAYER=<path> -DOUT=<dir> -DDATA=<game data folder> -DINPUT=<first-level.input>
#         -DMODE=<mode> [-DXVFB_RUN=<xvfb-run>] -P GamePlayThroughTest.cmake
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/PlayerRun.cmake")

set(prefs_file ".local/share/Preferences/com.Orbel.Rider.prefs")
set(centre_file ".local/share/GameCenter/com.Orbel.Rider.gamecenter")

# One replay of INPUT on a fresh home `home-play-<name>`, recording its input to
# `<name>.input`; hands back the output, and the trace lines in <result>_trace.
function(play result name)
  set(home "${OUT}/home-play-${name}")
  file(REMOVE_RECURSE "${home}")
  file(REMOVE "${OUT}/play-${name}.input")
  run_player_in_home(out "${home}" ${LAUNCH} "${DATA}" --input "${INPUT}" --record-input "${OUT}/play-${name}.input"
                     --screenshot "${OUT}/play-${name}.png" ${ARGN})
  expect_no("${out}" "Exception")
  expect_no("${out}" "is corrupted")
  string(REGEX MATCHALL "RunTrace frame [0-9]+: [^\n]*" lines "${out}")
  set(${result} "${out}" PARENT_SCOPE)
  set(${result}_trace "${lines}" PARENT_SCOPE)
endfunction()

# The recording a replay made is the replayed file, byte for byte.
function(expect_recorded_again name)
  file(READ "${INPUT}" given HEX)
  file(READ "${OUT}/play-${name}.input" recorded HEX)
  if(NOT given STREQUAL recorded)
    message(FATAL_ERROR "${name}: the recording differs from ${INPUT}; see ${OUT}/play-${name}.input")
  endif()
endfunction()

# The summary the game printed at quit: the text after "Game summary:", one line each.
function(summary result out)
  string(REGEX MATCH "Game summary:\n(  [^\n]*\n)+" text "${out}")
  if(text STREQUAL "")
    message(FATAL_ERROR "no game summary in\n${out}")
  endif()
  set(${result} "${text}" PARENT_SCOPE)
endfunction()

function(check_play_through name out)
  # The run's shut-down gave back every reference scripts held (the loading scene's operations
  # among them).
  expect_only_new_delete_at_exit("${out}")
  summary(text "${out}")
  # The world select opens the level list through the loading scene, the list the level, and the
  # level's next button Level02.
  expect("${text}" "  scenes MainMenu, WorldSelect, Loading, LevelList, Loading, Level01, Loading, Level02\n")
  # The trick in the jump after the restart scores; the best is that score, Level02 is open.
  string(REGEX MATCH "  Level01 finished, 1 crash, 1 restart, score ([1-9][0-9]*), tier 1, best ([0-9]+)\n" level01 "${text}")
  if(level01 STREQUAL "" OR NOT CMAKE_MATCH_1 EQUAL CMAKE_MATCH_2)
    message(FATAL_ERROR "${name}: Level01 is not finished with one crash, one restart and its score as the best:\n${text}")
  endif()
  set(score ${CMAKE_MATCH_1})
  expect("${text}" "  Level02 not finished, 0 crashes, 0 restarts\n")
  expect("${text}" "Progress.Level01.Completed 1")
  expect("${text}" "Progress.Level01.Best ${score}")
  expect("${text}" "best.Level01 score ${score}")
  expect("${text}" "  last scene Level02\n")
  # The player's report follows the summary.
  string(FIND "${out}" "Game summary:" summary_at)
  string(FIND "${out}" "Level loaded: 10 'Level02'" report_at)
  if(report_at LESS summary_at)
    message(FATAL_ERROR "${name}: the player's report does not follow the game's summary:\n${out}")
  endif()
  # What the preferences and the Game Center file keep.
  set(home "${OUT}/home-play-${name}")
  file(READ "${home}/${prefs_file}" prefs HEX)
  foreach(key "Progress.Level01.Completed" "Progress.Level01.Best")
    string(HEX "${key}" hex)
    string(FIND "${prefs}" "${hex}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${name}: the preferences have no ${key}")
    endif()
  endforeach()
  file(STRINGS "${home}/${centre_file}" centre)
  expect("${centre}" "score\t${score}\tbest.Level01")
  expect("${centre}" "ride.finish500")
  set(${name}_score ${score} PARENT_SCOPE)
endfunction()

function(expect_same_bytes what first second)
  file(READ "${first}" a HEX)
  file(READ "${second}" b HEX)
  if(NOT a STREQUAL b)
    message(FATAL_ERROR "${what} differ: ${first} and ${second}")
  endif()
endfunction()

if(MODE STREQUAL "headless")
  set(PLAYER_ENV ORBEL_TEST_GAME_TRACE=1)
  file(REMOVE "${OUT}/play-es3.trace")
  play(es3 es3 --api 3)
  # The window's test compares its run with this one's trace.
  string(REPLACE ";" "\n" trace_text "${es3_trace}")
  file(WRITE "${OUT}/play-es3.trace" "${trace_text}\n")
  check_play_through(es3 "${es3}")
  expect_recorded_again(es3)
  play(again again-es3 --api 3)
  if(NOT es3_trace STREQUAL again_trace)
    message(FATAL_ERROR "two ES 3.0 runs trace different rides:\n${es3_trace}\n--\n${again_trace}")
  endif()
  expect_same_bytes("the two runs' preferences" "${OUT}/home-play-es3/${prefs_file}" "${OUT}/home-play-again-es3/${prefs_file}")
  expect_same_bytes("the two runs' Game Center files" "${OUT}/home-play-es3/${centre_file}" "${OUT}/home-play-again-es3/${centre_file}")
  expect_same_bytes("the two runs' last frames" "${OUT}/play-es3.png" "${OUT}/play-again-es3.png")
  # Untraced, as `make run` runs it: the summary is the same.
  set(PLAYER_ENV "")
  play(es2 es2 --api 2)
  check_play_through(es2 "${es2}")
  expect_recorded_again(es2)
elseif(MODE STREQUAL "window")
  if(NOT XVFB_RUN)
    message(FATAL_ERROR "xvfb-run not found")
  endif()
  # The headless mode's ES 3.0 run traced the ride the window's must trace; its test runs first.
  set(headless_trace_file "${OUT}/play-es3.trace")
  if(NOT EXISTS "${headless_trace_file}")
    message(FATAL_ERROR "the headless run's trace is not there (${headless_trace_file}); its test runs first")
  endif()
  file(STRINGS "${headless_trace_file}" headless_trace)
  set(PLAYER_ENV ORBEL_TEST_GAME_TRACE=1)
  # The player runs under xvfb-run, on a screen of its own.
  set(LAUNCH -a -s "-screen 0 1280x800x24" "${PLAYER}")
  set(PLAYER "${XVFB_RUN}")
  play(window window --api 3 --window)
  check_play_through(window "${window}")
  expect_recorded_again(window)
  if(NOT headless_trace STREQUAL window_trace)
    message(FATAL_ERROR "the window's run traces another ride than the headless one:\n${headless_trace}\n--\n${window_trace}")
  endif()
elseif(MODE STREQUAL "tutorial")
  # tutorial.input, recorded with Tutorial1 opened at once: the first tutorial ridden to its end,
  # its done panel's next button into Tutorial2 through the loading scene; the same trace at both
  # levels, Tutorial1's completion kept, the recording written back unchanged.
  set(PLAYER_ENV ORBEL_TEST_GAME_TRACE=1 ORBEL_TEST_START_SCENE=Tutorial1)
  foreach(api 2 3)
    play(es${api} tutorial-es${api} --api ${api})
    summary(text "${es${api}}")
    expect("${text}" "  scenes MainMenu, Tutorial1, Loading, Tutorial2
")
    expect("${text}" "  Tutorial1 finished, 0 crashes, 0 restarts
")
    expect("${text}" "  progress Progress.Tutorial1.Completed 1
")
    expect("${text}" "  last scene Tutorial2
")
    expect_recorded_again(tutorial-es${api})
    expect_prefs_key("${OUT}/home-play-tutorial-es${api}" "Progress.Tutorial1.Completed" "ES ${api}.0")
  endforeach()
  if(NOT es2_trace STREQUAL es3_trace)
    message(FATAL_ERROR "the two levels' runs trace different rides:\n${es2_trace}\n--\n${es3_trace}")
  endif()
  # Tutorial1's last hint, then Tutorial2 and its first hint; no crash on the way.
  string(REGEX MATCH "hint \"HintWellDone\".*scene \"Loading\".*scene \"Tutorial2\".*hint \"HintStep1\"" order "${es3_trace}")
  if(order STREQUAL "")
    message(FATAL_ERROR "Tutorial1 was not finished before Tutorial2 opened:\n${es3_trace}")
  endif()
  expect_no("${es3_trace}" "crash at x")
elseif(MODE STREQUAL "refusals")
  # Each case: the arguments and what standard error says; each ends with exit code 2 before
  # the first frame, leaving no file behind.
  file(REMOVE_RECURSE "${OUT}/refusals")
  file(MAKE_DIRECTORY "${OUT}/refusals")
  file(WRITE "${OUT}/refusals/given.input" "frame 3 quit\n")
  set(cases
      "--record-input|${OUT}/refusals/no-such-folder/run.input|cannot write '${OUT}/refusals/no-such-folder/run.input'"
      "--record-input|${OUT}/refusals|is not a regular file"
      "--record-input|${OUT}/refusals/|is not a file name"
      "--input|${OUT}/refusals/given.input|--record-input|${OUT}/refusals/given.input|name the same file"
      "--input|${OUT}/refusals/given.input|--record-input|${OUT}/refusals/../refusals/given.input|name the same file")
  foreach(case IN LISTS cases)
    string(REPLACE "|" ";" words "${case}")
    list(POP_BACK words reason)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env "HOME=${OUT}/home-play-refusals" "${PLAYER}" "${DATA}" ${words}
                    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT code EQUAL 2)
      message(FATAL_ERROR "${words}: exit code ${code}, not 2\n${out}${err}")
    endif()
    expect("${err}" "${reason}")
    expect_no("${out}" "Classes registered")
  endforeach()
  file(GLOB left "${OUT}/refusals/*")
  if(NOT left STREQUAL "${OUT}/refusals/given.input")
    message(FATAL_ERROR "the refused runs left files behind: ${left}")
  endif()
  # An existing file is replaced only when a run ends: a run that fails to start keeps it.
  file(WRITE "${OUT}/refusals/kept.input" "frame 1 quit\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env "HOME=${OUT}/home-play-refusals" ORBEL_TEST_FAIL_STAGE=engine "${PLAYER}" "${DATA}"
                          --record-input "${OUT}/refusals/kept.input"
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL 1)
    message(FATAL_ERROR "the failing start ended with ${code}, not 1\n${out}${err}")
  endif()
  file(READ "${OUT}/refusals/kept.input" kept)
  if(NOT kept STREQUAL "frame 1 quit\n")
    message(FATAL_ERROR "a run that did not end replaced the recording's file: ${kept}")
  endif()
  file(GLOB left "${OUT}/refusals/kept.input.*")
  if(left)
    message(FATAL_ERROR "the failing start left its unfinished recording: ${left}")
  endif()
elseif(MODE STREQUAL "written")
  # Each case: its name, where it starts (the menu, or Level01 at once), its lines, the last
  # scene and the summary's level line, a trace line it holds (lines apart by '/') and the stored
  # progress. A tap on the main menu between its buttons opens nothing; a pause asked for as the
  # rider launches holds it, unfinished; the pause menu's menu button leaves the level for the
  # level list it came from, keeping no progress but the run it started.
  set(menu_to_level "frame 10 touch 0 began 440 190/frame 12 touch 0 ended 440 190/frame 40 touch 0 began 80 210/frame 42 touch 0 ended 80 210/frame 80 touch 0 began 60 90/frame 82 touch 0 ended 60 90")
  set(cases
      "between-buttons|MainMenu|frame 10 touch 0 began 700 560/frame 12 touch 0 ended 700 560/frame 60 quit|MainMenu|||none"
      "pause-at-launch|Level01|frame 10 key down space/frame 13 touch 0 began 840 100/frame 15 touch 0 ended 840 100/frame 40 key up space/frame 80 quit|Level01|Level01 not finished, 0 crashes, 0 restarts|pause|Progress.Level01.Runs 1"
      "quit-from-pause|MainMenu|${menu_to_level}/frame 170 key down space/frame 220 touch 0 began 730 100/frame 222 touch 0 ended 730 100/frame 230 key up space/frame 260 touch 0 began 348 432/frame 262 touch 0 ended 348 432/frame 400 quit|LevelList|Level01 not finished, 0 crashes, 0 restarts|pause|Progress.Level01.Runs 1")
  foreach(case IN LISTS cases)
    string(REPLACE "|" ";" fields "${case}")
    list(GET fields 0 name)
    list(GET fields 1 start)
    list(GET fields 2 lines)
    list(GET fields 3 last)
    list(GET fields 4 level)
    list(GET fields 5 traced)
    list(GET fields 6 progress)
    string(REPLACE "/" "\n" input_text "${lines}")
    file(WRITE "${OUT}/written-${name}.input" "${input_text}\n")
    set(PLAYER_ENV ORBEL_TEST_GAME_TRACE=1)
    if(start STREQUAL "Level01")
      list(APPEND PLAYER_ENV ORBEL_TEST_START_SCENE=Level01)
    endif()
    set(home "${OUT}/home-play-written-${name}")
    file(REMOVE_RECURSE "${home}")
    run_player_in_home(out "${home}" "${DATA}" --input "${OUT}/written-${name}.input")
    summary(text "${out}")
    expect("${text}" "  last scene ${last}\n")
    expect("${text}" "  progress ${progress}\n")
    if(NOT level STREQUAL "")
      expect("${text}" "  ${level}\n")
    endif()
    if(NOT traced STREQUAL "")
      game_run_trace(trace "${out}")
      expect("${trace}" ": ${traced}")
    endif()
    # The run ends at the file's quit line, not at the headless 300 frames.
    string(REGEX MATCH "frame ([0-9]+) quit" quit "${input_text}")
    math(EXPR frames "${CMAKE_MATCH_1} + 1")
    expect("${out}" "Frames run: ${frames},")
    # A run that stored nothing writes no preferences file.
    set(prefs "")
    if(EXISTS "${home}/${prefs_file}")
      file(READ "${home}/${prefs_file}" prefs HEX)
    endif()
    string(HEX "Progress.Level01.Completed" hex)
    string(FIND "${prefs}" "${hex}" at)
    if(NOT at EQUAL -1)
      message(FATAL_ERROR "${name}: the preferences keep a completion of Level01")
    endif()
  endforeach()
else()
  message(FATAL_ERROR "unknown MODE '${MODE}'")
endif()
