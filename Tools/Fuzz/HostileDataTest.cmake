# Runs the player on a data folder that differs from the build's in one stored field, or with a
# hostile scripted input file, and checks that it ends as it should: a normal exit code and the
# expected message, never a signal, a sanitizer report or a hang.
# The game's cases start the player at Level01 of the game's folder (GAME_DATA), whose file
# "level8" they change.
#   cmake -DPLAYER=<exe> -DMUTANT=<exe> -DDATA=<folder> -DGAME_DATA=<folder> -DOUT=<folder> -DCASE=<name>
#         -P HostileDataTest.cmake
set(folder "${OUT}/${CASE}")
file(REMOVE_RECURSE "${folder}")
file(MAKE_DIRECTORY "${folder}")
set(data "${folder}/Data")
set(player_args --frames 3)
set(codes "0|1")      # how the player may end: quit or start-up failure
set(expect "")        # text the output must hold
set(refuse "")        # text the output must not hold
set(player_env "")    # NAME=VALUE variables for the player
set(also "")          # a second text the output must hold

function(mutate mutation)
  execute_process(COMMAND "${MUTANT}" "${DATA}" "${data}" "${mutation}" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "mutating the data folder failed (${mutation})")
  endif()
endfunction()

# The entry after KEY in the list of key-value pairs, into OUT.
function(pick out key)
  set(pairs ${ARGN})
  list(FIND pairs "${key}" at)
  math(EXPR at "${at} + 1")
  list(GET pairs ${at} value)
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

# A scripted input file with TEXT; the player must refuse it with exit code 2 and REASON.
macro(input_file text reason)
  file(WRITE "${folder}/input.txt" "${text}")
  set(data "${DATA}")
  list(APPEND player_args --input "${folder}/input.txt")
  set(codes 2)
  set(expect "OrbelPlayer: ${folder}/input.txt: ${reason}")
endmacro()

if(CASE MATCHES "^FixedTimestep(.*)$")
  # Stored steps that would never let the fixed-step loop catch up are clamped on load.
  pick(value "${CMAKE_MATCH_1}" Zero 0 Negative -1 NaN nan Tiny 1e-30)
  mutate("fixed-timestep=${value}")
  set(codes 0)
  set(expect "Frames run: 3,")
elseif(CASE STREQUAL "TimeScaleHuge")
  mutate("time-scale=1e30")
  set(codes 0)
  set(expect "Frames run: 3,")
elseif(CASE STREQUAL "TimeScaleNaN")
  mutate("time-scale=nan")
  set(codes 0)
  set(expect "Frames run: 3,")
elseif(CASE STREQUAL "FirstComponentOfAnotherClass")
  # The rider lists its script behaviour as its transform: classes are checked before any cast.
  mutate("first-component=second")
  set(codes 0)
  set(expect "Component (MonoBehaviour) is listed as Transform. Fixing!")
elseif(CASE STREQUAL "FirstComponentIsAGameObject")
  # The rider lists itself as its transform; the transform lists itself again and stays.
  mutate("first-component=itself")
  set(codes 0)
  set(expect "Component Transform could not be loaded when loading game object. Cleaning up!")
elseif(CASE STREQUAL "EngineAssemblyIsAFolder")
  # Fails as an unreadable assembly: the slot's error, no loading message of its own.
  mutate("assembly-folder=OrbelEngine.dll")
  set(expect "Loading script assembly \"Managed/OrbelEngine.dll\" failed!")
  set(refuse "Failed loading assembly")
elseif(CASE STREQUAL "EngineAssemblyNamedSlash")
  mutate("assembly-name=0:/")
  set(expect "Loading script assembly \"Managed//\" failed!")
  set(refuse "Failed loading assembly")
elseif(CASE MATCHES "^Terrain(.*)$")
  # The demo's hill stores a heightmap that does not fit together: the asset is refused with one
  # error naming it, and the hill's ray finds no collider.
  pick(mutation "${CMAKE_MATCH_1}" WidthOffTheRule terrain-width=34 WidthHuge terrain-width=8193 LevelsOfAnotherSize terrain-levels=3
       ScaleNaN terrain-scale=nan)
  mutate("${mutation}")
  set(codes 0)
  set(expect "Terrain data 'Hill' is refused: ")
  set(refuse "DemoHillRay hit")
elseif(CASE MATCHES "^Font(Padding|Spacing)Huge$")
  # The built-in font stores a glyph gap far past its range: refused with its error and bounded,
  # and the frames' texts are drawn without an overflow or a rebuild per request.
  pick(mutation "${CMAKE_MATCH_1}" Padding font-padding=2147483647 Spacing font-spacing=1000)
  pick(stored "${CMAKE_MATCH_1}" Padding "padding 2147483647" Spacing "spacing 1000")
  mutate("orbel default resources:${mutation}")
  set(codes 0)
  set(expect "Font character ${stored} is outside 0 to 16; 16 is used.")
  set(also "Frames run: 3,")
elseif(CASE MATCHES "^Animator(.*)$")
  # The demo sign's animator: a stored culling mode other than 0 and 1 acts as 0, so the sign
  # swings as built (5.1 degrees at frame 100); a controller reference naming an object of another
  # class leaves it without controller, and the sign stays upright.
  pick(mutation "${CMAKE_MATCH_1}" CullingModeSeven animator-culling-mode=7 ControllerOfAnotherClass animator-controller=self)
  pick(expect "${CMAKE_MATCH_1}" CullingModeSeven "DemoSign frame 100: tilt 5." ControllerOfAnotherClass "DemoSign frame 100: tilt 0.0")
  mutate("${mutation}")
  file(MAKE_DIRECTORY "${folder}/home")
  set(player_env "HOME=${folder}/home")
  set(player_args --frames 101)
  set(codes 0)
  set(also "Frames run: 101,")
elseif(CASE MATCHES "^GameLevel(.*)$")
  # Level01 of the game's folder mutated: it loads with its errors (the object left out, the
  # component put right), or, cut short, not at all with an error naming its file; the player
  # runs its frames on and quits, in a home of its own.
  set(mutations CutShort truncate=half FirstComponentOfAnotherClass first-component=second
                FirstComponentIsAGameObject first-component=itself ParentIsItself father-path-id=self
                LastLocalIDHuge last-local-id=1073741824)
  set(messages CutShort "level8' because it is corrupted."
               FirstComponentOfAnotherClass "is listed as Transform. Fixing!"
               FirstComponentIsAGameObject "Component Transform could not be loaded when loading game object. Cleaning up!"
               ParentIsItself "Level loaded: 9 'Level01' from level8" LastLocalIDHuge "Level loaded: 9 'Level01' from level8")
  pick(mutation "${CMAKE_MATCH_1}" ${mutations})
  pick(expect "${CMAKE_MATCH_1}" ${messages})
  set(DATA "${GAME_DATA}")
  mutate("level8:${mutation}")
  file(MAKE_DIRECTORY "${folder}/home")
  set(player_env "HOME=${folder}/home" ORBEL_TEST_START_SCENE=Level01)
  set(player_args --frames 30)
  set(codes 0)
  set(also "Frames run: 30,")
elseif(CASE STREQUAL "InputFromAPipe")
  # A pipe is refused before it is opened: nothing ever writes to this one.
  execute_process(COMMAND mkfifo "${folder}/pipe" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "mkfifo failed")
  endif()
  set(data "${DATA}")
  list(APPEND player_args --input "${folder}/pipe")
  set(codes 2)
  set(expect "OrbelPlayer: cannot read the input file '${folder}/pipe'")
elseif(CASE STREQUAL "InputLongLine")
  string(REPEAT "x" 1048576 word)
  string(REPEAT "x" 80 quoted)
  input_file("frame 0 accel 0 0 0\n${word} 1 key down a\n" "line 2: expected 'frame', got '${quoted}...'\n")
  set(refuse "${quoted}x")
elseif(CASE STREQUAL "InputInfinity")
  input_file("frame 0 touch 0 began inf 10\n" "line 1: bad touch position")
elseif(CASE STREQUAL "InputUnknownKey")
  input_file("# keys\nframe 0 key down a\nframe 7 key down Space\n" "line 3: unknown key name 'Space'")
else()
  message(FATAL_ERROR "unknown case ${CASE}")
endif()

set(launcher "")
if(player_env)
  set(launcher "${CMAKE_COMMAND}" -E env --unset=XDG_DATA_HOME --unset=XDG_DOCUMENTS_DIR ${player_env})
endif()
execute_process(COMMAND ${launcher} "${PLAYER}" ${player_args} "${data}" RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err
                TIMEOUT 120)
string(LENGTH "${out}${err}" length)
if(length GREATER 20000)
  string(SUBSTRING "${out}${err}" 0 20000 shown)
  message("${shown}\n... (${length} characters)")
else()
  message("${out}${err}")
endif()
if(NOT code MATCHES "^(${codes})$")
  message(FATAL_ERROR "the player ended with '${code}', expected ${codes}")
endif()
foreach(report "runtime error:" "AddressSanitizer" "LeakSanitizer")
  string(FIND "${out}${err}" "${report}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "sanitizer report: ${report}")
  endif()
endforeach()
foreach(text "${expect}" "${also}")
  string(FIND "${out}${err}" "${text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "'${text}' missing")
  endif()
endforeach()
if(refuse)
  string(FIND "${out}${err}" "${refuse}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "'${refuse}' must not be printed")
  endif()
endif()
file(REMOVE_RECURSE "${folder}")
