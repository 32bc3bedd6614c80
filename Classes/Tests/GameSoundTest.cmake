# The game's Level01 as it sounds by the stored audio mode: with no mode stored the level's
# ambience fades in while the rider stands (a run without input) and its music joins 5 s in,
# fading in (heard against a run in the effects-only mode, which has the ambience but no music);
# with the mute flag stored the whole ride of the pedal input is silent, the ride tone included.
# In the main menu the menu music fades in over 75 frames from the start (heard against the menu in
# the effects-only mode, which keeps the menu's ambience and stops the music).
#   cmake -DPLAYER=<path> -DOUT=<dir> -DDATA=<game data folder> -DINPUT=<pedal.input> -DMEDIA_CHECK=<check_ride_media.py>
#         -P GameSoundTest.cmake
include("${CMAKE_CURRENT_LIST_DIR}/PlayerRun.cmake")

# The game starts at its menu; these runs open Level01 at once.
set(PLAYER_ENV ORBEL_TEST_START_SCENE=Level01)

set(home "${OUT}/home-game-sound")
file(REMOVE_RECURSE "${home}")
run_player_in_home(still "${home}" "${DATA}" --api 2 --frames 60 --audio-wav "${OUT}/game-sound-ambience.wav")
foreach(line "Exception" "is corrupted" "The referenced script on this Behaviour is missing")
  expect_no("${still}" "${line}")
endforeach()
expect("${still}" "Level loaded: 9 'Level01' from level8")
# Silent at the first frame, then rising while the ambience fades in (0.3 over 0.6 s).
loudness_tenths(ambience "${OUT}/game-sound-ambience.wav" 0 50)
list(GET ambience 1 start)
list(GET ambience 8 rising)
list(GET ambience 40 full)
if(NOT rising GREATER start OR NOT full GREATER rising OR full LESS 100)
  message(FATAL_ERROR "the level's ambience does not fade in (frames 1, 8, 40: ${start}, ${rising}, ${full}): ${ambience}")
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
