# A text costs the builder about its bytes: the demo's folder is built from a copy of its content
# whose GUI text holds a text of 12 million characters, with at most 1 GB of address space (a
# builder holding a value per character needed most of that for the characters alone), and its
# first level stores the text whole.
#   cmake -DBUILDER=<OrbelDataBuilder> -DCONTENT=<Tools/DemoData/Content> -DOUT=<dir> -P LargeTextBuilds.cmake
set(root "${OUT}/large-text-builds")
file(REMOVE_RECURSE "${root}")
file(COPY "${CONTENT}/" DESTINATION "${root}/Content")
set(level "${root}/Content/FirstLevel.yaml")
file(READ "${level}" text)
set(length 12000000)
string(REPEAT "x" ${length} long)
string(REPLACE "{m_Text: Orbel," "{m_Text: ${long}," changed "${text}")
if(changed STREQUAL text)
  message(FATAL_ERROR "FirstLevel.yaml holds no '{m_Text: Orbel,' to change")
endif()
file(WRITE "${level}" "${changed}")
execute_process(COMMAND sh -c "ulimit -v 1000000 && exec \"$0\" \"$@\"" "${BUILDER}" "${root}/Data" --demo-content "${root}/Content"
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the build with a text of ${length} characters failed (${code}):\n${out}")
endif()
file(SIZE "${root}/Data/mainData" size)
if(size LESS length)
  message(FATAL_ERROR "mainData holds ${size} bytes, fewer than the text's ${length}")
endif()
file(REMOVE_RECURSE "${root}")
