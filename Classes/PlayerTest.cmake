# Runs the player and checks its exit code and report:
#   cmake -DPLAYER=<path> -DNAME=<test> -DARGS=<a|b|...> -DEXPECT_CODE=<n> -DMODE=<mode> -DOUT=<dir>
#         -DDATA=<built data folder> -DDATA_BUILDER=<data builder> -DCHANGESET=<commit> -P PlayerTest.cmake
# Among the arguments, these are the test's own and do not reach the player:
#   --env NAME=VALUE      a variable for the player's process
#   --data KIND           the data folder argument, one of: relative ("Data" from the build folder),
#                         relative-slash ("./Data/"), absolute-slash, no-managed (a copy without
#                         Managed/), broken-engine (a copy whose engine assembly is not one),
#                         missing (a folder that does not exist), file (a regular file),
#                         prepass (a copy the data builder rewrote with its cameras on the light
#                         pre-pass path), effects (a copy the data builder rewrote with the glow
#                         effect on its first level's main camera), colour (the same with the
#                         warm colour curves instead), glow (the same with the glow and the
#                         vignette instead), grain, levels, occlusion (the same with the film
#                         grain, the adaptive levels or the depth occlusion instead), dry (a copy the data builder
#                         rewrote without the first level's reverb zones)
#   --expect-frames N     the frames the run must present
#   --expect-stderr TEXT  text standard error must hold
#   --merge-output        standard error goes to the same pipe as standard output
#   --golden PNG          the screenshot matches this golden image (each channel within 2)
#   --golden-spread F     ... but for at most this fraction of its pixels (default 0)
#   --golden-draws N      the draw calls of the golden frame (default 77, the forward path's)
#   --golden-effect KIND  ... the screenshot is instead the golden frame through the image effect
#                         KIND (check_png.py --effect: grain, levels, occlusion)
#   --expect-wav-frames N the audio mix written with --audio-wav holds N stereo 16-bit frames (one
#                         more or less for the stepped clock's rounding), all silent unless peaks
#                         are expected
#   --expect-wav-peak F,N,LOW,HIGH  the loudest sample (either side) of the mix's frames F to F + N - 1 lies
#                         in LOW..HIGH (16-bit sample values); may be given more than once
# Each test runs with its own home folder, where the player keeps its log.
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/Tests/PlayerRun.cmake")
string(REPLACE "|" ";" args "${ARGS}")
set(env --unset=XDG_DATA_HOME --unset=XDG_DOCUMENTS_DIR "HOME=${OUT}/home-${NAME}")
file(REMOVE_RECURSE "${OUT}/home-${NAME}")
set(player_args)
set(screenshot "")
set(frames "")
set(expect_stderr "")
set(golden "")
set(golden_spread 0)
set(golden_draws 77)
set(golden_effect "")
set(wav_frames "")
set(wav_peaks "")
set(audio_wav "")
set(merge FALSE)
set(workdir "${OUT}")
set(take "")
set(quit_at "")
foreach(arg IN LISTS args)
  if(take STREQUAL "env")
    list(APPEND env "${arg}")
    if(arg MATCHES "^ORBEL_TEST_QUIT_AT_FRAME=([0-9]+)$")
      set(quit_at ${CMAKE_MATCH_1})
    endif()
  elseif(take STREQUAL "frames")
    set(frames "${arg}")
  elseif(take STREQUAL "stderr")
    set(expect_stderr "${arg}")
  elseif(take STREQUAL "golden")
    set(golden "${arg}")
  elseif(take STREQUAL "spread")
    set(golden_spread "${arg}")
  elseif(take STREQUAL "draws")
    set(golden_draws "${arg}")
  elseif(take STREQUAL "effect")
    set(golden_effect "${arg}")
  elseif(take STREQUAL "wavframes")
    set(wav_frames "${arg}")
  elseif(take STREQUAL "wavpeak")
    list(APPEND wav_peaks "${arg}")
  elseif(take STREQUAL "data")
    set(variant "${OUT}/data-${NAME}")
    file(REMOVE_RECURSE "${variant}")
    get_filename_component(build_dir "${DATA}" DIRECTORY)
    get_filename_component(data_name "${DATA}" NAME)
    if(arg STREQUAL "relative")
      set(workdir "${build_dir}")
      list(APPEND player_args "${data_name}")
    elseif(arg STREQUAL "relative-slash")
      set(workdir "${build_dir}")
      list(APPEND player_args "./${data_name}/")
    elseif(arg STREQUAL "absolute-slash")
      list(APPEND player_args "${DATA}/")
    elseif(arg MATCHES "^(no-managed|broken-engine)$")
      file(COPY "${DATA}/" DESTINATION "${variant}" PATTERN "Managed" EXCLUDE)
      if(arg STREQUAL "broken-engine")
        file(COPY "${DATA}/Managed" DESTINATION "${variant}")
        file(WRITE "${variant}/Managed/OrbelEngine.dll" "MZ this is not an assembly")
      endif()
      list(APPEND player_args "${variant}")
    elseif(arg MATCHES "^(prepass|effects|colour|glow|depth|grain|levels|occlusion|dry)$")
      # Named "Data", so that the built-in resources are found beside it as in the build.
      file(COPY "${DATA}/" DESTINATION "${variant}/Data")
      if(arg STREQUAL "prepass")
        set(builder_args --rendering-path 2)
      elseif(arg STREQUAL "effects")
        set(builder_args --effects BlurOverlayEffect)
      elseif(arg STREQUAL "colour")
        set(builder_args --effects ColorCurvesEffect)
      elseif(arg STREQUAL "glow")
        set(builder_args --effects BloomFlareEffect,VignetteAberrationEffect)
      elseif(arg STREQUAL "depth")
        set(builder_args --effects DepthOfFieldEffect)
      elseif(arg STREQUAL "grain")
        set(builder_args --effects FilmGrainEffect)
      elseif(arg STREQUAL "levels")
        set(builder_args --effects AdaptiveLevelsEffect)
      elseif(arg STREQUAL "occlusion")
        set(builder_args --effects DepthOcclusionEffect)
      else()
        set(builder_args --no-reverb-zones)
      endif()
      execute_process(COMMAND "${DATA_BUILDER}" "${variant}/Data" ${builder_args} RESULT_VARIABLE built)
      if(NOT built EQUAL 0)
        message(FATAL_ERROR "the data builder failed (${built})")
      endif()
      list(APPEND player_args "${variant}/Data")
    elseif(arg STREQUAL "missing")
      list(APPEND player_args "${variant}")
    elseif(arg STREQUAL "file")
      file(WRITE "${variant}" "not a folder\n")
      list(APPEND player_args "${variant}")
    else()
      message(FATAL_ERROR "unknown data kind '${arg}'")
    endif()
  endif()
  if(NOT take STREQUAL "")
    set(take "")
    continue()
  endif()
  if(arg STREQUAL "--env")
    set(take env)
  elseif(arg STREQUAL "--data")
    set(take data)
  elseif(arg STREQUAL "--expect-frames")
    set(take frames)
  elseif(arg STREQUAL "--expect-stderr")
    set(take stderr)
  elseif(arg STREQUAL "--golden")
    set(take golden)
  elseif(arg STREQUAL "--golden-spread")
    set(take spread)
  elseif(arg STREQUAL "--golden-draws")
    set(take draws)
  elseif(arg STREQUAL "--golden-effect")
    set(take effect)
  elseif(arg STREQUAL "--expect-wav-frames")
    set(take wavframes)
  elseif(arg STREQUAL "--expect-wav-peak")
    set(take wavpeak)
  elseif(arg STREQUAL "--merge-output")
    set(merge TRUE)
  else()
    if(player_args MATCHES "(^|;)--screenshot$")
      set(screenshot "${arg}")
    elseif(player_args MATCHES "(^|;)--audio-wav$")
      set(audio_wav "${arg}")
    elseif(player_args MATCHES "(^|;)--frames$")
      set(frames "${arg}")
    endif()
    list(APPEND player_args "${arg}")
  endif()
endforeach()
if(screenshot)
  # A relative path names a file in the player's working directory.
  if(NOT IS_ABSOLUTE "${screenshot}")
    set(screenshot "${workdir}/${screenshot}")
  endif()
  file(REMOVE "${screenshot}")
endif()
if(audio_wav)
  file(REMOVE "${audio_wav}")
endif()
if(MODE STREQUAL "run" AND NOT frames)
  set(frames 300)   # the headless run's own limit
endif()

set(command "${PLAYER}" ${player_args})
if(MODE STREQUAL "window")
  if(NOT XVFB_RUN)
    message(FATAL_ERROR "xvfb-run not found")
  endif()
  set(command "${XVFB_RUN}" -a -s "-screen 0 1280x800x24" ${command})
endif()
if(merge)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${env} ${command} WORKING_DIRECTORY "${workdir}"
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
  set(err "")
else()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${env} ${command} WORKING_DIRECTORY "${workdir}"
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
endif()
message("${out}${err}")
if(NOT code EQUAL EXPECT_CODE)
  message(FATAL_ERROR "exit code ${code}, expected ${EXPECT_CODE}")
endif()

# Fails unless TEXT matches REGEX.
function(expect_match text regex what)
  if(NOT text MATCHES "${regex}")
    message(FATAL_ERROR "${what}")
  endif()
endfunction()

# Fails unless TEXT holds LINE exactly once.
function(expect_once text line what)
  string(FIND "${text}" "${line}" first)
  string(FIND "${text}" "${line}" last REVERSE)
  if(first EQUAL -1 OR NOT first EQUAL last)
    message(FATAL_ERROR "${what}: '${line}' not there exactly once")
  endif()
endfunction()

if(expect_stderr)
  string(FIND "${err}" "${expect_stderr}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "standard error lacks '${expect_stderr}'")
  endif()
endif()
# The screen recorder prints its version line when the program loads, before anything else.
set(recorder_line "(ScreenRecorder Orbel pluging [0-9.]+ \\[[0-9a-f]+\\]\n)?")
if(MODE STREQUAL "help")
  expect_match("${out}" "^${recorder_line}usage: OrbelPlayer" "no usage text")
  return()
elseif(MODE STREQUAL "badarg")
  expect_match("${err}" "^OrbelPlayer: [^\n]+\n\nusage: OrbelPlayer" "bad argument not reported with the usage")
  if(out MATCHES "applicationDidFinishLaunching")
    message(FATAL_ERROR "the player started with a bad argument")
  endif()
  return()
endif()

# Fails unless the lines appear in OUT in this order.
function(expect_in_order)
  set(from 0)
  foreach(line IN LISTS ARGN)
    string(SUBSTRING "${out}" ${from} -1 rest)
    string(FIND "${rest}" "${line}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "'${line}' missing or out of order")
    endif()
    math(EXPR from "${from} + ${at}")
  endforeach()
endfunction()

# Every run names its version with the build's commit, registers the modules (a line of the
# platform log, the player's log file) and launches before anything can fail. Standard output is
# a pipe here, so the console lines reach the log file as well.
expect_match("${out}" "^${recorder_line}OrbelPlayer 4\\.5\\.3p2 \\(${CHANGESET}\\)\n" "version line without the build's commit ${CHANGESET}")
set(log_file "${OUT}/home-${NAME}/Documents/OrbelPlayer/OrbelPlayer.log")
if(NOT EXISTS "${log_file}")
  message(FATAL_ERROR "no platform log at ${log_file}")
endif()
file(READ "${log_file}" log)
expect_match("${log}" "(^|\n)-> registered mono modules 0x[0-9a-f]+\n" "registration line missing from the platform log")
expect_in_order("OrbelPlayer 4.5.3p2" "-> applicationDidFinishLaunching()\n")
if(MODE MATCHES "^fail-(.*)$")
  set(stage ${CMAKE_MATCH_1})
  set(stage_line "")
  if(stage STREQUAL "nomaindata")
    # The data folder check is the engine stage's first step.
    set(stage_line "No mainData file was found, quitting player!\n")
    expect_in_order("\n${stage_line}" "\n   engine intialization failed\n")
  endif()
  if(stage STREQUAL "mono")
    set(reason "mono intialization failed")
  elseif(stage MATCHES "^(engine|nomaindata)$")
    set(reason "engine intialization failed")
  elseif(stage STREQUAL "gfxdevice")
    set(reason "gfx device intialization failed")
  else()
    set(reason "gfx intialization failed")
  endif()
  expect_once("${out}" "\n   ${reason}\n" "failure line on the console")
  expect_once("${log}" "\n   ${reason}\n" "failure line in the platform log")
  # The stage's line and the reason reach standard error too, once; merged into standard output
  # they are not repeated.
  if(NOT merge)
    expect_once("${err}" "${stage_line}   ${reason}\n" "failure lines on standard error")
    expect_once("${err}" "   ${reason}\n" "failure line on standard error")
  endif()
  if(stage_line)
    expect_once("${out}" "${stage_line}" "stage line")
  endif()
  if(out MATCHES "Frames run")
    message(FATAL_ERROR "frames ran after a start-up failure")
  endif()
  return()
endif()

# Launch, first activation (graphics start-up deferred to the next run-loop turn), frames,
# then the shut-down and its memory report.
expect_in_order("-> applicationDidFinishLaunching()\n" "Classes registered: " "-> applicationDidBecomeActive()\n"
                "graphics device\n" "Initialize engine version: 4.5.3p2 (${CHANGESET})\n" "Frames run: ")
expect_match("${log}" "\nInitialize engine version: " "console lines missing from the platform log")
if(MODE STREQUAL "noscripts")
  # Without its engine assembly the player runs on: the scripts report themselves missing.
  expect_in_order("Loading script assembly \"Managed/OrbelEngine.dll\" failed!"
                  "The referenced script on this Behaviour is missing!" "Frames run: ")
  if(out MATCHES "DemoRider")
    message(FATAL_ERROR "a script ran without its assemblies")
  endif()
else()
  # The engine's, the widget toolkit's and the game's assemblies load at start-up, then the second
  # script language's runtime library and the late-binding runtime it calls.
  expect_in_order("Begin MonoManager ReloadAssembly\n" "/Managed/OrbelEngine.dll into Orbel Child Domain\n"
                  "/Managed/WidgetToolkit.dll into Orbel Child Domain\n" "/Managed/GameScripts.dll into Orbel Child Domain\n"
                  "/Managed/Boo.Lang.dll into Orbel Child Domain\n"
                  "/Managed/OrbelScript.Lang.dll into Orbel Child Domain\n" "- Completed reload")
  if(out MATCHES "Failed loading assembly[^\n]*")
    message(FATAL_ERROR "${CMAKE_MATCH_0}")
  endif()
  # The first level comes from mainData with its scene awake; the rider's script starts and logs
  # where its body is after the first fixed step, on the 960 x 640 screen of the default surface,
  # the ground its ray found below and its engine tone's pitch (0.8 standing still, rising with
  # the body's speed: it has begun to fall).
  # Its riding settings come from the level, not the script's defaults (0.05 and 3), and so does
  # the listener of its start event.
  expect_in_order("DemoRider starts at (0.0, 1.0, 0.0) on Rider, speed 0.1, turn 2, screen 960 x 640\n"
                  "DemoRider start event called the level's listener for Rider\n"
                  "DemoRider frame 1: position (0.0, 1.0, 0.0), rotation (0.0, 0.0, 0.0), ground 1.00 below, engine pitch 0.83\n"
                  "Level loaded: 0 'DemoStart' from mainData\n" "Frames run: ")
  # As it starts, the rider opens the data folder's plain demo bundle, names its asset and the
  # graphics device, and unloads it.
  expect_in_order("DemoRider start event called the level's listener for Rider\n"
                  "DemoRider opened the demo bundle holding readme; graphics device " "Frames run: ")
  # Then it places the engine's cube primitive as a crate by the track.
  expect_in_order("DemoRider opened the demo bundle holding readme; graphics device "
                  "DemoRider placed a Cube at (3.0, 0.5, 2.5)\n" "Frames run: ")
  # Over the default run the rider's coroutine waits a frame, then 1.5 s of game time, and its
  # repeating invoke reports every 3 s from 2.5 s on (30 frames a second of stepped game time):
  # by then the rider has landed on its wheels and drives along x; it has left the ground's far
  # end by the last report.
  if(MODE STREQUAL "run" AND frames EQUAL 300)
    expect_in_order("DemoRider coroutine resumed at frame 2\n" "DemoRider coroutine waited 1.5 s, at frame 47\n"
                    "DemoRider report at frame 76: position (7.0, 0.7, 0.0), ground 0.6"
                    "DemoRider report at frame 166: position (3" "DemoRider report at frame 256: "
                    "no ground below\n" "Frames run: ")
  endif()
  # Every stored mesh loads, the compressed demo ground among them.
  if(out MATCHES "The mesh '[^'\n]*' cannot be loaded[^\n]*")
    message(FATAL_ERROR "${CMAKE_MATCH_0}")
  endif()
  # The script host looks up only the managed classes that are built.
  if(out MATCHES "(Unable to find [^\n]*|[^\n]*couldn't be found[^\n]*)")
    message(FATAL_ERROR "lookup of a managed class that is not there: ${CMAKE_MATCH_1}")
  endif()
endif()
if(NOT out MATCHES "Game objects awake: ([0-9]+) of ([0-9]+)\n" OR CMAKE_MATCH_1 EQUAL 0 OR NOT CMAKE_MATCH_1 EQUAL CMAKE_MATCH_2)
  message(FATAL_ERROR "the first level's game objects are not all awake")
endif()
if(NOT out MATCHES "Player-loop steps: ([0-9]+)\n")
  message(FATAL_ERROR "no player-loop step count")
endif()
set(steps ${CMAKE_MATCH_1})
if(NOT out MATCHES "Frames run: ([0-9]+), [0-9.]+ ms per frame\n")
  message(FATAL_ERROR "no frame report")
endif()
set(ran ${CMAKE_MATCH_1})
# The report names the preferences file: the application's, in the library folder of its home.
expect_match("${out}" "\nPlayer preferences: [0-9]+ keys?, kept in ${OUT}/home-${NAME}/\\.local/share/Preferences/[^/\n]+\\.prefs\n"
             "no preferences report naming the application's file")
# Every internal call the engine assembly declares is registered by the player itself.
string(FIND "${out}" "is declared but not registered" _unregistered)
if(NOT _unregistered EQUAL -1)
  message(FATAL_ERROR "the player left internal calls unregistered")
endif()
if(MODE STREQUAL "quit")
  # A quit asked during step N ends the run after that step; the first step is not presented.
  math(EXPR presented "${quit_at} - 1")
  if(NOT steps EQUAL quit_at OR NOT ran EQUAL presented)
    message(FATAL_ERROR "quit at step ${quit_at}: ${steps} steps, ${ran} frames presented")
  endif()
elseif(frames AND NOT ran EQUAL frames)
  message(FATAL_ERROR "${ran} frames presented, ${frames} expected")
elseif(ran LESS 1)
  message(FATAL_ERROR "no frame presented")
endif()
expect_match("${out}" "Memory in use at exit:\n" "no memory report at exit")
if(MODE STREQUAL "run")
  expect_only_new_delete_at_exit("${out}")
endif()
if(screenshot)
  expect_match("${out}" "Screenshot written: " "no screenshot line")
  if(NOT golden)
    message(FATAL_ERROR "a screenshot test names no golden image")
  endif()
  # The golden frame on the forward path: the main camera draws the light's shadow map (the
  # ground, the body, both wheels merged into one call, the crate, the 2D disc's ledge, the walker
  # and its crate), then the hill's terrain patch (its splat pass queued before the rest of the
  # geometry), the ground, the body, each wheel (renderers that cast shadows are not merged while
  # the map is in use), the crate, the ledge, the walker, its crate, the billboard, the echo
  # panel, the sign, the 2D disc, the sign's
  # sparks, the back wheel's trail (the body's ribbon starts once the ride is under way, the
  # wheel's dust once the rider has landed, in frame 8, and the dust's puffs once its first grains
  # die) and the level's title, then the screen title and ride badge of its GUI layer (the
  # spectator's seventeen boxes add seventeen calls to the main camera's); the touch
  # controls' camera and the HUD's see only their layers, where the HUD's draws its distance label,
  # its progress bar (one call: the fill and the medals in the upper right share the frame's batch)
  # and its closed language popup.
  expect_match("${out}" "\nLast frame: 3 cameras rendered, ${golden_draws} draw calls\n"
               "the report does not name the golden frame's cameras and draw calls")
  if(golden_effect)
    execute_process(COMMAND "${PYTHON}" "${PNG_CHECK}" --effect "${golden_effect}" "${screenshot}" "${golden}"
                    RESULT_VARIABLE png_code OUTPUT_VARIABLE png_out ERROR_VARIABLE png_out)
    set(png_fault "the screenshot does not show the golden frame through the ${golden_effect} effect")
  else()
    execute_process(COMMAND "${PYTHON}" "${PNG_CHECK}" "${screenshot}" "${golden}" 2 ${golden_spread}
                    RESULT_VARIABLE png_code OUTPUT_VARIABLE png_out ERROR_VARIABLE png_out)
    set(png_fault "the screenshot does not show the demo level's golden frame (regenerate the goldens with `make goldens` when the change is meant)")
  endif()
  message("${png_out}")
  if(NOT png_code EQUAL 0)
    message(FATAL_ERROR "${png_fault}")
  endif()
endif()
if(wav_frames)
  # The mix of the whole run, read back: a 44-byte header, then 4 bytes a frame, nothing playing.
  expect_match("${out}" "\nAudio mixed: [0-9.]+ s at 44100 Hz, to ${audio_wav}\n" "no audio report naming the WAV file")
  if(NOT EXISTS "${audio_wav}")
    message(FATAL_ERROR "no audio mix at ${audio_wav}")
  endif()
  file(SIZE "${audio_wav}" wav_size)
  math(EXPR wav_written "(${wav_size} - 44) / 4")
  math(EXPR wav_low "${wav_frames} - 1")
  math(EXPR wav_high "${wav_frames} + 1")
  if(wav_written LESS wav_low OR wav_written GREATER wav_high)
    message(FATAL_ERROR "the audio mix holds ${wav_written} frames, ${wav_frames} expected")
  endif()
  file(READ "${audio_wav}" wav_header LIMIT 12 HEX)
  if(NOT wav_header MATCHES "^52494646........57415645$")
    message(FATAL_ERROR "the audio mix is not a WAV file")
  endif()
  if(NOT wav_peaks)
    file(READ "${audio_wav}" wav_data OFFSET 44 HEX)
    if(NOT wav_data MATCHES "^0*$")
      message(FATAL_ERROR "the audio mix is not silent")
    endif()
  endif()
  foreach(peak IN LISTS wav_peaks)
    string(REPLACE "," ";" peak "${peak}")
    list(GET peak 0 peak_first)
    list(GET peak 1 peak_count)
    list(GET peak 2 peak_low)
    list(GET peak 3 peak_high)
    math(EXPR peak_offset "44 + ${peak_first} * 4")
    math(EXPR peak_bytes "${peak_count} * 4")
    file(READ "${audio_wav}" peak_data OFFSET ${peak_offset} LIMIT ${peak_bytes} HEX)
    # Each frame: the left sample's low and high byte, then the right sample's. The louder side
    # counts: a 3D sound panned towards one speaker keeps its whole gain on that side.
    string(REGEX MATCHALL "........" peak_frames "${peak_data}")
    set(loudest 0)
    foreach(frame IN LISTS peak_frames)
      foreach(side 0 4)
        math(EXPR high_at "${side} + 2")
        string(SUBSTRING "${frame}" ${side} 2 low_byte)
        string(SUBSTRING "${frame}" ${high_at} 2 high_byte)
        math(EXPR sample "0x${high_byte}${low_byte}")
        if(sample GREATER 32767)
          math(EXPR sample "65536 - ${sample}")
        endif()
        if(sample GREATER loudest)
          set(loudest ${sample})
        endif()
      endforeach()
    endforeach()
    message("audio mix frames ${peak_first} +${peak_count}: loudest sample ${loudest}")
    if(loudest LESS peak_low OR loudest GREATER peak_high)
      message(FATAL_ERROR "the audio mix's loudest sample of frames ${peak_first} +${peak_count} is ${loudest}, ${peak_low}..${peak_high} expected")
    endif()
  endforeach()
endif()
