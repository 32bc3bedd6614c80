# Helpers for the managed side of the build: script-binding generation and C# assemblies.
# Included by every folder that builds managed code (variables are per directory, so no guard).

find_program(ORBEL_MCS mcs REQUIRED)
find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(ORBEL_BINDINGS_GENERATOR "${CMAKE_SOURCE_DIR}/Tools/generate_script_bindings.py")
set(ORBEL_GENERATED_BINDINGS_DIR "${CMAKE_BINARY_DIR}/artifacts/iPhonePlayer-armv7Generated")

# Engine binding families whose managed classes are not in the engine assembly yet: their
# internal calls are registered with every other, and their generated C# declarations compile
# into the test and benchmark assemblies that call them (ORBEL_TEST_DECLARED_BINDINGS_CS).
set(ORBEL_TEST_DECLARED_BINDING_FAMILIES)
set(ORBEL_TEST_DECLARED_BINDINGS_CS "")
foreach(_family IN LISTS ORBEL_TEST_DECLARED_BINDING_FAMILIES)
  list(APPEND ORBEL_TEST_DECLARED_BINDINGS_CS "${ORBEL_GENERATED_BINDINGS_DIR}/${_family}.gen.cs")
endforeach()
# The hand-written managed halves of those classes that the test assemblies compile with them.
set(ORBEL_TEST_DECLARED_CLASSES_CS "")

# orbel_generate_bindings(<prefix> OUTPUT_DIR <dir> TABLES <files...>)
# Runs the generator over binding tables. Sets <prefix>_CPP (C++ binding sources plus the
# registration list) and <prefix>_CS (C# extern declarations) in the caller's scope.
function(orbel_generate_bindings prefix)
  cmake_parse_arguments(ARG "" "OUTPUT_DIR;LIST_NAME" "TABLES" ${ARGN})
  set(_cpp "")
  set(_cs "")
  foreach(_table IN LISTS ARG_TABLES)
    get_filename_component(_family "${_table}" NAME_WE)
    list(APPEND _cpp "${ARG_OUTPUT_DIR}/${_family}.gen.cpp")
    list(APPEND _cs "${ARG_OUTPUT_DIR}/${_family}.gen.cs")
  endforeach()
  set(_list "${ARG_OUTPUT_DIR}/${ARG_LIST_NAME}.gen.cpp")
  add_custom_command(
    OUTPUT ${_cpp} ${_cs} "${_list}"
    COMMAND "${Python3_EXECUTABLE}" "${ORBEL_BINDINGS_GENERATOR}"
            --output-dir "${ARG_OUTPUT_DIR}" --list-name "${ARG_LIST_NAME}" ${ARG_TABLES}
    DEPENDS "${ORBEL_BINDINGS_GENERATOR}" ${ARG_TABLES}
    COMMENT "Generating script bindings ${ARG_LIST_NAME}"
    VERBATIM)
  set(${prefix}_CPP ${_cpp} "${_list}" PARENT_SCOPE)
  set(${prefix}_CS ${_cs} PARENT_SCOPE)
endfunction()

# orbel_managed_assembly(<target> OUTPUT <path.dll> SOURCES <.cs...> [REFERENCES <paths...>]
#                        [DEPENDS <targets...>] [PACKAGES <pkg-config names...>])
# Compiles C# sources with mcs into one library assembly (with its debug symbols beside it).
function(orbel_managed_assembly target)
  cmake_parse_arguments(ARG "" "OUTPUT" "SOURCES;REFERENCES;DEPENDS;PACKAGES" ${ARGN})
  set(_refs "")
  foreach(_r IN LISTS ARG_REFERENCES)
    list(APPEND _refs "-r:${_r}")
  endforeach()
  foreach(_p IN LISTS ARG_PACKAGES)
    list(APPEND _refs "-pkg:${_p}")
  endforeach()
  get_filename_component(_dir "${ARG_OUTPUT}" DIRECTORY)
  add_custom_command(
    OUTPUT "${ARG_OUTPUT}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${_dir}"
    COMMAND "${ORBEL_MCS}" -nologo -target:library -debug -optimize+ -warnaserror+ -nowarn:1591
            "-out:${ARG_OUTPUT}" ${_refs} ${ARG_SOURCES}
    DEPENDS ${ARG_SOURCES} ${ARG_REFERENCES} ${ARG_DEPENDS}
    COMMENT "Compiling managed assembly ${target}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS "${ARG_OUTPUT}")
  if(ARG_DEPENDS)
    add_dependencies(${target} ${ARG_DEPENDS})
  endif()
endfunction()
