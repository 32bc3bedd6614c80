# The game's folder builds in about the memory one scene needs, whatever its content holds: it is
# built from a copy of the game's content with at most 700 MB of address space (a normal build
# takes about 470 MB of it), the copy holding, with -DCASE=title, a title of four million characters
# in the level catalogue (every one of the 55 scenes that read the store's records stores it: a
# builder holding each scene's content and objects to the end needed about 1.2 GB, one holding a
# copy of the text in each scene's content more than 700 MB), or, with -DCASE=clip, an animation
# clip of 200,000 keys in the clips file (a parse through a tree of the YAML library's own needed
# about 890 MB).
#   cmake -DBUILDER=<OrbelDataBuilder> -DCONTENT=<Tools/GameContent/Content> -DOUT=<dir> -DCASE=title|clip -P LargeGameContentBuilds.cmake
set(root "${OUT}/large-game-content-${CASE}")
file(REMOVE_RECURSE "${root}")
file(COPY "${CONTENT}/" DESTINATION "${root}/Content")
if(CASE STREQUAL "title")
  set(file "LevelCatalogue.yaml")
  set(from "  - Green Hill\n")
  string(REPEAT "x" 4000000 long)
  set(to "  - ${long}\n")
  set(least 4000000)
elseif(CASE STREQUAL "clip")
  # Keys at 1.000, 1.001, ... 200.999 seconds, each after the one before.
  set(file "Clips.yaml")
  set(from "keys: [[0, 0], [1, 0]]")
  set(thousand)
  foreach(milli RANGE 0 999)
    string(LENGTH "${milli}" digits)
    math(EXPR pad "3 - ${digits}")
    string(REPEAT "0" ${pad} zeros)
    string(APPEND thousand "[@.${zeros}${milli}, 0], ")
  endforeach()
  set(keys)
  foreach(second RANGE 1 200)
    string(REPLACE "@" "${second}" block "${thousand}")
    string(APPEND keys "${block}")
  endforeach()
  set(to "keys: [[0, 0], ${keys}[201, 0]]")
  set(least 0)
else()
  message(FATAL_ERROR "no case '${CASE}' (title or clip)")
endif()
set(path "${root}/Content/${file}")
file(READ "${path}" text)
string(FIND "${text}" "${from}" at)
if(at LESS 0)
  message(FATAL_ERROR "${file} holds no '${from}' to change")
endif()
string(REPLACE "${from}" "${to}" changed "${text}")
file(WRITE "${path}" "${changed}")
# A builder that runs out of that space stops at once: the script runtime's crash report would
# have a debugger print every thread's stack first, which can take many minutes (the files of the
# report it writes go with the copy).
execute_process(COMMAND sh -c "ulimit -v 700000 && MONO_DEBUG=no-gdb-backtrace exec \"$0\" \"$@\"" "${BUILDER}" --game "${root}/Data" --game-content "${root}/Content"
                WORKING_DIRECTORY "${root}" RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT code EQUAL 0)
  file(REMOVE_RECURSE "${root}")
  message(FATAL_ERROR "the game's build with the large ${CASE} failed (${code}):\n${out}")
endif()
file(SIZE "${root}/Data/level10" size)
file(REMOVE_RECURSE "${root}")
if(size LESS least)
  message(FATAL_ERROR "level10 holds ${size} bytes, fewer than the title's ${least}")
endif()
