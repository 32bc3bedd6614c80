# A headless run of the demo that types into the HUD's two text fields through the on-screen
# keyboard lines of an input file: a tap focuses the name field, the typed name is submitted when
# the keyboard is done and kept in the player preferences; the password field submits too, but
# neither the log nor the preferences file holds the password.
#   cmake -DPLAYER=<path> -DOUT=<dir> -DTYPE=<input file> -P DemoTextInputTest.cmake
set(home "${OUT}/home-demo-text-input")
file(REMOVE_RECURSE "${home}")

include("${CMAKE_CURRENT_LIST_DIR}/PlayerRun.cmake")

run_player_in_home(out "${home}" --frames 70 --input "${TYPE}")
foreach(unwanted "Exception" "no keyboard" "s3cret")
  expect_no("${out}${out_err}" "${unwanted}")
endforeach()
expect("${out}" "DemoHud name submitted: Rider One\n")
expect("${out}" "DemoHud password submitted: 6 characters\n")

file(GLOB prefs "${home}/.local/share/Preferences/*.prefs")
list(LENGTH prefs count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "${count} preference files, not one: ${prefs}")
endif()
# The file holds binary records: compare its bytes as hexadecimal text.
file(READ "${prefs}" stored HEX)
foreach(pair "Rider One;yes" "DemoRiderName;yes" "s3cret;no" "DemoRiderPassword;no")
  list(GET pair 0 text)
  list(GET pair 1 wanted)
  string(HEX "${text}" hex)
  string(FIND "${stored}" "${hex}" at)
  if(wanted STREQUAL "yes" AND at EQUAL -1)
    message(FATAL_ERROR "'${text}' is missing from the preferences")
  elseif(wanted STREQUAL "no" AND NOT at EQUAL -1)
    message(FATAL_ERROR "'${text}' was written to the preferences")
  endif()
endforeach()
