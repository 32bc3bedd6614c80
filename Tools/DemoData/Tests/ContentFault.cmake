# A fault in one of the game's content files stops the game folder's build with the file, line and
# column of the fault and what it is: the builder reads a copy of the game's content in which the
# first FROM of FILE is written TO, and must fail naming TO's place followed by MESSAGE. With
# -DDEMO=ON, CONTENT is the demo's content (Tools/DemoData/Content) and the demo's folder is built
# from the changed copy.
#   cmake -DBUILDER=<OrbelDataBuilder> -DCONTENT=<Tools/GameContent/Content> -DOUT=<dir> -DNAME=<case>
#         -DFILE=InterfacePrefabs.yaml -DFROM=dynamicSize: -DTO=dynamicSyze: -DMESSAGE=": field 'dynamicSyze' ..." -P ContentFault.cmake
set(copy "${OUT}/content-fault-${NAME}")
file(REMOVE_RECURSE "${copy}")
file(COPY "${CONTENT}/" DESTINATION "${copy}/Content")
set(file "${copy}/Content/${FILE}")
file(READ "${file}" text)
string(FIND "${text}" "${FROM}" at)
if(at LESS 0)
  message(FATAL_ERROR "${FILE} holds no '${FROM}' to change")
endif()
# The changed text's line and column, counted from 1, from the text before it.
string(SUBSTRING "${text}" 0 ${at} before)
string(REGEX MATCHALL "\n" breaks "${before}")
list(LENGTH breaks line)
math(EXPR line "${line} + 1")
string(FIND "${before}" "\n" lastBreak REVERSE)
math(EXPR column "${at} - ${lastBreak}")
string(LENGTH "${FROM}" length)
math(EXPR rest "${at} + ${length}")
string(SUBSTRING "${text}" ${rest} -1 after)
file(WRITE "${file}" "${before}${TO}${after}")
if(DEMO)
  set(build "${copy}/Data" --demo-content "${copy}/Content")
else()
  set(build --game "${copy}/Data" --game-content "${copy}/Content")
endif()
execute_process(COMMAND "${BUILDER}" ${build} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
set(expected "${file}:${line}:${column}${MESSAGE}")
if(code EQUAL 0)
  message(FATAL_ERROR "the data builder wrote the folder with ${FILE}'s '${FROM}' written '${TO}'")
endif()
string(FIND "${out}" "${expected}" found)
if(found LESS 0)
  message(FATAL_ERROR "the data builder failed (${code}) without naming the fault's place:\nwanted: ${expected}\n${out}")
endif()
file(REMOVE_RECURSE "${copy}")
