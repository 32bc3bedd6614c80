# The game's Level01 as it sounds by the stored audio mode: with no mode stored the level's
# ambience fades in while the rider stands (a run without input); with the mute flag stored the
# whole ride of the pedal input is silent, the ride tone included.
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
