# The game's Level01 as it sounds by the stored audio mode: with no mode stored the level's
# ambience fades in while the rider stands (a run without input), the pedal ride's sounds (the
# ride tone above all) are about as loud as that ambience, and its music joins 5 s in, fading in
# (heard against a run in the effects-only mode, which has the ambience but no music); with the
# mute flag stored the whole ride of the pedal input is silent, the ride tone included.
# In the main menu the menu music fades in over 75 frames from the start (heard against the menu in
# the effects-only mode, which keeps the menu's ambience and stops the music).
#   cmake -DPLAYER=<path> -DOUT=<dir> -DDATA=<game data folder> -DINPUT=<pedal.input> -DMEDIA_CHECK=<check_ride_media.py>
#         -P GameSoundTest.cmake
include("${CMAKE_CURRENT_LIST_DIR}/PlayerRun.cmake")

# The game starts at its menu; these runs open Level01 at once.
set(PLAYER_ENV ORBEL_TEST_START_SCENE=Level01)

set(home "${OUT}/home-game-sound")
file(REMOVE_RECURSE "${home}")
run_player_in_home(still "${home}" "${DATA}" --api 2 --frames 100 --audio-wav "${OUT}/game-sound-ambience.wav")
foreach(line "Exception" "is corrupted" "The referenced script on this Behaviour is missing")
  expect_no("${still}" "${line}")
endforeach()
expect("${still}" "Level loaded: 9 'Level01' from level8")
# The ambience rises by 0.5 a second (1/60 a frame) to its authored 0.15, so it is at its full
# volume after 9 frames. Its wind loops every 2 s (60 frames), so a frame against the same point
# of the loop 60 frames on gives the volume it had then as a share of the full one: rising by
# 1/60 / 0.15 = 0.111 a frame at first, then 1 (checked from frame 12 on, when nothing but the
# full ambience sounds).
loudness_tenths(ambience "${OUT}/game-sound-ambience.wav" 0 95)
function(ambience_share result frame)
  math(EXPR ahead "${frame} + 60")
  list(GET ambience ${frame} now)
  list(GET ambience ${ahead} full)
  if(full LESS 100)
    message(FATAL_ERROR "the level's ambience is not heard in frame ${ahead} (${full} tenths): ${ambience}")
  endif()
  math(EXPR share "${now} * 1000 / ${full}")
  set(${result} ${share} PARENT_SCOPE)
endfunction()
ambience_share(early 2)
ambience_share(later 5)
math(EXPR step "(${later} - ${early}) / 3")
if(early GREATER 800 OR step LESS 90 OR step GREATER 130)
  message(FATAL_ERROR "the level's ambience does not fade in by 0.111 of its volume a frame (thousandths in frames 2 and 5: ${early}, ${later}): ${ambience}")
endif()
foreach(frame RANGE 12 35)
  ambience_share(share ${frame})
  if(share LESS 980 OR share GREATER 1020)
    message(FATAL_ERROR "the level's ambience is not steady at its full volume in frame ${frame} (${share} thousandths of it): ${ambience}")
  endif()
endforeach()

# The pedal ride with all sounds, heard against the standing run: while the bike rolls (frames
# 25 to 60, before the pause) its sounds, the ride tone above all, sound within 6 dB of the
# ambience (between half and twice its loudness), so the tone is heard over the wind.
file(REMOVE_RECURSE "${home}")
run_player_in_home(ride "${home}" "${DATA}" --api 2 --frames 100 --input "${INPUT}" --audio-wav "${OUT}/game-sound-ride.wav")
expect_no("${ride}" "Exception")
loudness_tenths(ride_sounds "${OUT}/game-sound-ride.wav" 0 95 "${OUT}/game-sound-ambience.wav")
set(ride_sum 0)
set(wind_sum 0)
foreach(frame RANGE 25 60)
  list(GET ride_sounds ${frame} value)
  math(EXPR ride_sum "${ride_sum} + ${value}")
  list(GET ambience ${frame} value)
  math(EXPR wind_sum "${wind_sum} + ${value}")
endforeach()
math(EXPR twice_ride "${ride_sum} * 2")
math(EXPR twice_wind "${wind_sum} * 2")
if(twice_ride LESS wind_sum OR ride_sum GREATER twice_wind)
  message(FATAL_ERROR "the ride's sounds and the ambience are not within 6 dB of each other over frames 25 to 60 (summed ${ride_sum} and ${wind_sum}): ${ride_sounds}")
endif()

file(REMOVE_RECURSE "${home}")
media(ignored prefs "${home}/.local/share/Preferences/com.Orbel.Rider.prefs" "Settings.SoundMute=1")
run_player_in_home(muted "${home}" "${DATA}" --api 2 --frames 100 --input "${INPUT}" --audio-wav "${OUT}/game-sound-muted.wav")
expect_no("${muted}" "Exception")
loudness_tenths(silence "${OUT}/game-sound-muted.wav" 0 96)
foreach(value ${silence})
  if(value GREATER 9)
    message(FATAL_ERROR "the muted ride sounds: ${silence}")
  endif()
endforeach()

# The music: 14 s standing with all sounds and with effects only; what the first holds beyond the
# second is the music, silent for its first 5 s, then rising as it fades in.
file(REMOVE_RECURSE "${home}")
run_player_in_home(all "${home}" "${DATA}" --api 2 --frames 420 --audio-wav "${OUT}/game-sound-all.wav")
file(REMOVE_RECURSE "${home}")
media(ignored prefs "${home}/.local/share/Preferences/com.Orbel.Rider.prefs" "Settings.SoundEffectsOnly=1")
run_player_in_home(effects "${home}" "${DATA}" --api 2 --frames 420 --audio-wav "${OUT}/game-sound-effects.wav")
loudness_tenths(music "${OUT}/game-sound-all.wav" 0 400 "${OUT}/game-sound-effects.wav")
foreach(frame RANGE 0 145)
  list(GET music ${frame} value)
  if(value GREATER 9)
    message(FATAL_ERROR "music before 5 s (frame ${frame}): ${music}")
  endif()
endforeach()
# The music loop has beats, so its loudness is compared over windows of 50 frames (1.67 s).
foreach(window 150 250 350)
  set(sum 0)
  math(EXPR last "${window} + 49")
  foreach(frame RANGE ${window} ${last})
    list(GET music ${frame} value)
    math(EXPR sum "${sum} + ${value}")
  endforeach()
  set(at${window} ${sum})
endforeach()
if(NOT at150 GREATER 0 OR NOT at250 GREATER at150 OR NOT at350 GREATER at250)
  message(FATAL_ERROR "the music does not fade in (frames 150, 250, 350 on, summed over 50 frames: ${at150}, ${at250}, ${at350}): ${music}")
endif()

# The menu music: the main menu standing 150 frames with all sounds and with effects only; what
# the first holds beyond the second is the menu music, rising over its 75-frame fade-in, then
# steady at its full volume.
set(PLAYER_ENV "")
file(REMOVE_RECURSE "${home}")
run_player_in_home(menu_all "${home}" "${DATA}" --api 2 --frames 150 --audio-wav "${OUT}/game-sound-menu-all.wav")
expect("${menu_all}" "'MainMenu'")
file(REMOVE_RECURSE "${home}")
media(ignored prefs "${home}/.local/share/Preferences/com.Orbel.Rider.prefs" "Settings.SoundEffectsOnly=1")
run_player_in_home(menu_effects "${home}" "${DATA}" --api 2 --frames 150 --audio-wav "${OUT}/game-sound-menu-effects.wav")
loudness_tenths(menu_music "${OUT}/game-sound-menu-all.wav" 0 140 "${OUT}/game-sound-menu-effects.wav")
# The loop has beats (near silence between them), so it is summed over windows of 30 frames (1 s):
# each window of the second to fifth second holds music, the first quarter of the fade-in less
# than the steady end.
foreach(window 0 20 50 80 110)
  set(sum 0)
  math(EXPR last "${window} + 19")
  if(window GREATER 0)
    math(EXPR last "${window} + 29")
  endif()
  foreach(frame RANGE ${window} ${last})
    list(GET menu_music ${frame} value)
    math(EXPR sum "${sum} + ${value}")
  endforeach()
  set(menu${window} ${sum})
  if(window GREATER 0 AND sum LESS 3000)
    message(FATAL_ERROR "no menu music in the main menu's frames ${window} to ${last} (summed ${sum}): ${menu_music}")
  endif()
endforeach()
if(NOT menu0 LESS menu110)
  message(FATAL_ERROR "the menu music does not fade in (frames 0 to 19: ${menu0}, 110 to 139: ${menu110}): ${menu_music}")
endif()
