# Native entry tables: the C++ table of the functions that script assemblies import from the
# program itself ([DllImport("__Internal")]), written from the built assemblies by a small C#
# tool. Included by every folder that links a program hosting the script runtime.
#   orbel_native_entry_table(<output.cpp> <table name> ASSEMBLIES <dll...> [DEPENDS <targets...>])
include("${CMAKE_SOURCE_DIR}/cmake/OrbelScripting.cmake")
find_program(ORBEL_MONO mono REQUIRED)
set(ORBEL_NATIVE_ENTRY_TOOL "${CMAKE_BINARY_DIR}/Tools/NativeEntryTable.exe")
if(NOT TARGET OrbelNativeEntryTool)
  set(_source "${CMAKE_SOURCE_DIR}/Tools/NativeEntryTable/NativeEntryTable.cs")
  add_custom_command(
    OUTPUT "${ORBEL_NATIVE_ENTRY_TOOL}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_BINARY_DIR}/Tools"
    COMMAND "${ORBEL_MCS}" -nologo -target:exe -warnaserror+ "-out:${ORBEL_NATIVE_ENTRY_TOOL}" "${_source}"
    DEPENDS "${_source}"
    COMMENT "Compiling the native entry table tool"
    VERBATIM)
  add_custom_target(OrbelNativeEntryTool DEPENDS "${ORBEL_NATIVE_ENTRY_TOOL}")
endif()

function(orbel_native_entry_table output table)
  cmake_parse_arguments(ARG "" "" "ASSEMBLIES;DEPENDS" ${ARGN})
  add_custom_command(
    OUTPUT "${output}"
    COMMAND "${ORBEL_MONO}" "${ORBEL_NATIVE_ENTRY_TOOL}" "${output}" ${table} ${ARG_ASSEMBLIES}
    DEPENDS "${ORBEL_NATIVE_ENTRY_TOOL}" OrbelNativeEntryTool ${ARG_ASSEMBLIES} ${ARG_DEPENDS}
    COMMENT "Writing the native entry table ${table}"
    VERBATIM)
endfunction()
