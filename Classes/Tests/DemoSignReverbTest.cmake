# Headless runs of the demo's first second, heard through the main camera's listener, with the
# sign's reverb zone and from a copy of the data folder the data builder rewrote without it. The
# camera starts 11.9 units from the sign, inside the zone's minimum distance (12), so the listener
# hears the zone fully while the rider's engine tone plays. What the zone's run holds beyond the dry
# run, sample by sample, is the zone's wet signal:
# - none in the first 20 ms (882 frames), the concert hall's reflections delay: nothing reverberant
#   reaches the listener before its first reflection, and the dry tone is the same in both runs;
# - some in every later video frame (1470 audio frames);
# - never louder than the preset's levels allow: the room level (-1000 hundredths of a dB) scales
#   both the reflections (-1230) and the late reverb (-2), as gains 10^(L / 2000) 0.316 x (0.242 +
#   0.998) = 0.392 of what the zone is sent, the dry tone, at most as loud as the dry run's loudest
#   frame.
#   cmake -DPLAYER=<path> -DOUT=<dir> -DDATA=<data folder> -DDATA_BUILDER=<builder> -DMEDIA_CHECK=<script>
#         -P DemoSignReverbTest.cmake
include("${CMAKE_CURRENT_LIST_DIR}/PlayerRun.cmake")

rebuilt_data_copy(dry_data data-sign-reverb-dry --no-reverb-zones)

foreach(case "zone|${DATA}" "dry|${dry_data}")
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 kind)
  list(GET case 1 data)
  set(home "${OUT}/home-sign-reverb-${kind}")
  file(REMOVE_RECURSE "${home}")
  set(wav_${kind} "${OUT}/sign-reverb-${kind}.wav")
  file(REMOVE "${wav_${kind}}")
  run_player_in_home(out "${home}" "${data}" --frames 30 --audio-wav "${wav_${kind}}")
  expect("${out}" "Audio mixed: ")
endforeach()

# At 50 frames a second the first frame is the first 882 audio frames.
media(early loudness "${wav_zone}" 50 0 0 "${wav_dry}")
if(NOT early STREQUAL "0.0")
  message(FATAL_ERROR "the zone's run differs from the dry run within the reflections delay (loudness ${early})")
endif()

loudness_tenths(dry "${wav_dry}" 0 28)
loudness_tenths(wet "${wav_zone}" 1 28 "${wav_dry}")
set(loudest_dry 0)
foreach(value ${dry})
  if(value GREATER loudest_dry)
    set(loudest_dry ${value})
  endif()
endforeach()
if(loudest_dry EQUAL 0)
  message(FATAL_ERROR "the dry run is silent")
endif()
math(EXPR wet_bound "${loudest_dry} * 392 / 1000")
message("dry loudness (tenths) ${dry}; wet ${wet}; bound ${wet_bound}")
set(frame 1)
foreach(value ${wet})
  if(value EQUAL 0)
    message(FATAL_ERROR "frame ${frame}: no reverb heard next to the sign")
  endif()
  if(value GREATER wet_bound)
    message(FATAL_ERROR "frame ${frame}: the reverb's loudness ${value} tenths is above the preset's ${wet_bound}")
  endif()
  math(EXPR frame "${frame} + 1")
endforeach()
