# Batched translation units: with ORBEL_BATCH on, the C++ sources of every library and program
# are compiled as a few generated sources that each include a batch of them, so the headers they
# share are parsed and their inline code emitted once per batch instead of once per file. This
# cuts the time of a full build (CI); an edit recompiles the file's whole batch, so developer
# builds leave it off.
#
# The batches are made once every directory is configured (orbel_batch_all_targets(), called at
# the end of the top-level CMakeLists.txt), so they cover every target whichever way it was
# declared, and sources added with target_sources() later in a module's folder too. A source
# stays a translation unit of its own when it
#   - is listed with orbel_unbatched(<target> <files...>), or with UNBATCHED in orbel_module() /
#     orbel_module_tests(): files whose file-local names (anonymous namespaces, static helpers,
#     macros, using-directives) clash with another file of the same target,
#   - is a header only, or carries compile flags, definitions or include folders of its own.
# Sources the build generates (the script bindings' families, the native entry tables) do not
# exist yet when the batches are made, so their sizes are unknown: they are batched apart from
# the written ones, ORBEL_BATCH_GENERATED_FILES to a batch, and stay in the target as headers
# only, which keeps the target's compiles ordered after the commands that write them.

option(ORBEL_BATCH "Compile each target's C++ sources in a few batched translation units" OFF)
# About 640 kB a batch: 320 kB took a tenth less compile time than 160 kB in the sanitizer tree
# (its headers parsed half as often), and 640 kB, which makes one batch of each of the eight
# targets that still had two, took their batches another tenth less; a full build still has two
# hundred independent compiles to spread over the cores, the longest about half a minute.
set(ORBEL_BATCH_BYTES 640000 CACHE STRING "Bytes of source per batched translation unit")
set(ORBEL_BATCH_GENERATED_FILES 25 CACHE STRING "Generated sources per batched translation unit")

# orbel_unbatched(<target> <files...>): files (relative to the calling folder, or absolute)
# that are compiled on their own, outside the target's batches.
function(orbel_unbatched target)
  set(_files "")
  foreach(_f IN LISTS ARGN)
    get_filename_component(_abs "${_f}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    list(APPEND _files "${_abs}")
  endforeach()
  set_property(TARGET ${target} APPEND PROPERTY ORBEL_UNBATCHED ${_files})
endfunction()

# Writes the batch being filled (only when its text changed, so a new configure rebuilds nothing)
# and starts the next; works on the caller's variables.
macro(_orbel_write_batch)
  set(_file "${_dir}/${target}${_suffix}-${_index}.cpp")
  file(CONFIGURE OUTPUT "${_file}" CONTENT "${_content}" @ONLY)
  list(APPEND _generated "${_file}")
  math(EXPR _index "${_index} + 1")
  set(_bytes 0)
  set(_content "")
endmacro()

# Batches the generated sources of one target (_generated_batchable), ORBEL_BATCH_GENERATED_FILES
# or fewer to a batch and as many to each, and keeps them in the target as headers only (the
# commands writing them stay the target's, so its compiles wait for them); works on the
# caller's variables. A generated source is batched in every target that lists it, even alone:
# being a header only is a property of the file, not of one target.
macro(_orbel_batch_generated_sources)
  list(SORT _generated_batchable)
  list(LENGTH _generated_batchable _gen_count)
  math(EXPR _gen_batches "(${_gen_count} + ${ORBEL_BATCH_GENERATED_FILES} - 1) / ${ORBEL_BATCH_GENERATED_FILES}")
  math(EXPR _gen_per_batch "(${_gen_count} + ${_gen_batches} - 1) / ${_gen_batches}")
  set(_index 0)
  set(_bytes 0)
  set(_content "")
  set(_suffix "-generated")
  set(_in_batch 0)
  foreach(_abs IN LISTS _generated_batchable)
    if(_in_batch EQUAL _gen_per_batch)
      _orbel_write_batch()
      set(_in_batch 0)
    endif()
    string(APPEND _content "#include \"${_abs}\"\n")
    math(EXPR _in_batch "${_in_batch} + 1")
  endforeach()
  _orbel_write_batch()
  set_source_files_properties(${_generated_batchable} DIRECTORY "${_src_dir}"
                              PROPERTIES HEADER_FILE_ONLY TRUE)
  set_property(GLOBAL APPEND PROPERTY ORBEL_BATCHED_GENERATED ${_generated_batchable})
  list(APPEND _keep ${_generated_batchable})
endmacro()

# Replaces the batchable C++ sources of one target with generated batch sources.
function(_orbel_batch_target target)
  get_target_property(_type ${target} TYPE)
  if(NOT _type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
    return()
  endif()
  get_target_property(_sources ${target} SOURCES)
  get_target_property(_src_dir ${target} SOURCE_DIR)
  get_target_property(_bin_dir ${target} BINARY_DIR)
  get_target_property(_unbatched ${target} ORBEL_UNBATCHED)
  if(NOT _unbatched)
    set(_unbatched "")
  endif()
  set(_keep "")
  set(_batchable "")
  set(_generated_batchable "")
  set(_total 0)
  get_property(_batched_generated GLOBAL PROPERTY ORBEL_BATCHED_GENERATED)
  foreach(_src IN LISTS _sources)
    set(_take FALSE)
    set(_take_generated FALSE)
    if(_src MATCHES "\\.(cpp|cc|cxx)$" AND NOT _src MATCHES "^\\$<")
      get_filename_component(_abs "${_src}" ABSOLUTE BASE_DIR "${_src_dir}")
      set(_take TRUE)
      foreach(_prop HEADER_FILE_ONLY COMPILE_DEFINITIONS
                    COMPILE_OPTIONS COMPILE_FLAGS INCLUDE_DIRECTORIES)
        get_source_file_property(_value "${_abs}" DIRECTORY "${_src_dir}" ${_prop})
        if(_value)
          set(_take FALSE)
        endif()
      endforeach()
      get_source_file_property(_is_generated "${_abs}" DIRECTORY "${_src_dir}" GENERATED)
      if(_abs IN_LIST _batched_generated)
        # Made a header only by another target that batched it: batched here too.
        set(_take_generated TRUE)
      elseif(_take AND _is_generated AND NOT _abs IN_LIST _unbatched)
        set(_take_generated TRUE)
      endif()
      if(_take_generated OR _abs IN_LIST _unbatched OR NOT EXISTS "${_abs}")
        set(_take FALSE)
      endif()
    endif()
    if(_take)
      file(SIZE "${_abs}" _size)
      math(EXPR _total "${_total} + ${_size}")
      list(APPEND _batchable "${_abs}")
    elseif(_take_generated)
      list(APPEND _generated_batchable "${_abs}")
    else()
      list(APPEND _keep "${_src}")
    endif()
  endforeach()
  set(_generated "")
  set(_dir "${_bin_dir}/OrbelBatches")
  if(_generated_batchable)
    _orbel_batch_generated_sources()
  endif()
  list(LENGTH _batchable _count)
  if(_count LESS 2)
    if(NOT _generated)
      return()
    endif()
    list(APPEND _keep ${_batchable})
  else()
    # Consecutive files in path order (a folder's files stay together), cut into batches of
    # about equal size; the last batch takes what is left.
    list(SORT _batchable)
    math(EXPR _batches "(${_total} + ${ORBEL_BATCH_BYTES} - 1) / ${ORBEL_BATCH_BYTES}")
    if(_batches GREATER _count)
      set(_batches ${_count})
    endif()
    math(EXPR _per_batch "(${_total} + ${_batches} - 1) / ${_batches}")
    set(_index 0)
    set(_bytes 0)
    set(_content "")
    set(_suffix "")
    foreach(_abs IN LISTS _batchable)
      math(EXPR _last "${_batches} - 1")
      if(_bytes GREATER_EQUAL _per_batch AND _index LESS _last)
        _orbel_write_batch()
      endif()
      file(SIZE "${_abs}" _size)
      string(APPEND _content "#include \"${_abs}\"\n")
      math(EXPR _bytes "${_bytes} + ${_size}")
    endforeach()
    _orbel_write_batch()
  endif()
  # Batches first: a library's batches then come before its lone files in the archive, so a
  # symbol that many members define (an inline function's copy) is taken from a batch, which the
  # program links anyway, rather than pulling in a lone file and what that file needs.
  set_property(TARGET ${target} PROPERTY SOURCES ${_generated} ${_keep})
  # Included sources count as headers to gcc, which would warn about every test fixture in an
  # anonymous namespace that a test class derives from (clang has no such warning).
  target_compile_options(${target} PRIVATE $<$<AND:$<COMPILE_LANGUAGE:CXX>,$<CXX_COMPILER_ID:GNU>>:-Wno-subobject-linkage>)
endfunction()

# Sets <out> to every target declared in <dir> and the folders below it, folder by folder.
function(orbel_targets_below out dir)
  get_property(_all DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  get_property(_subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(_d IN LISTS _subdirs)
    orbel_targets_below(_below "${_d}")
    list(APPEND _all ${_below})
  endforeach()
  set(${out} ${_all} PARENT_SCOPE)
endfunction()

# Batches every target of the build; called once, after every folder is configured.
function(orbel_batch_all_targets)
  if(ORBEL_BATCH)
    orbel_targets_below(_targets "${CMAKE_SOURCE_DIR}")
    foreach(_t IN LISTS _targets)
      _orbel_batch_target(${_t})
    endforeach()
  endif()
endfunction()

# Precompiled headers (ORBEL_PCH): every C++ target compiles against one precompiled copy of the
# standard headers the engine includes most and the engine's lowest-level headers (logging,
# allocation, the math types, words and arrays), instead of parsing them again in each of its
# sources (in a batched build, each batch):
#   - the test programs against OrbelTestHeaders', which adds the test framework and its mocking
#     library,
#   - every library (the test support ones too) against OrbelEngineHeaders', every other program
#     against OrbelProgramHeaders' (the same headers).
# Only the standard library and Foundation's own headers go in: a third-party header stays in the
# files that call it, and no module sees a header of a module above it.
option(ORBEL_PCH "Compile every target against precompiled standard and core engine headers" OFF)

set(ORBEL_PCH_ENGINE_HEADERS
  <algorithm> <atomic> <cmath> <cstddef> <cstdint> <cstdio> <cstdlib> <cstring> <filesystem>
  <fstream> <functional> <limits> <map> <memory> <set> <string> <utility> <vector>
  "${CMAKE_SOURCE_DIR}/Runtime/Foundation/Logging/LogAssert.h"
  "${CMAKE_SOURCE_DIR}/Runtime/Foundation/Memory/Allocation.h"
  "${CMAKE_SOURCE_DIR}/Runtime/Foundation/Math/Color.h"
  "${CMAKE_SOURCE_DIR}/Runtime/Foundation/Math/Matrix4x4.h"
  "${CMAKE_SOURCE_DIR}/Runtime/Foundation/Math/Quaternion.h"
  "${CMAKE_SOURCE_DIR}/Runtime/Foundation/Math/Vector2.h"
  "${CMAKE_SOURCE_DIR}/Runtime/Foundation/Math/Vector3.h"
  "${CMAKE_SOURCE_DIR}/Runtime/Foundation/Utilities/Word.h"
  "${CMAKE_SOURCE_DIR}/Runtime/Foundation/Utilities/dynamic_array.h")

# gcc takes a precompiled header only where the macros its headers test are defined as they
# were when it was made. pkg-config gives the users of the script runtime, the window library
# and the sound server -D_REENTRANT, which the C library's headers test; it changes nothing
# there (the compiler's own _GNU_SOURCE already selects a later POSIX level), so every target
# that shares the headers, and the headers themselves, are compiled with it.
set(ORBEL_PCH_DEFINITIONS _REENTRANT)

function(_orbel_links_gtest target out)
  get_target_property(_libs ${target} LINK_LIBRARIES)
  set(_found FALSE)
  foreach(_lib IN LISTS _libs)
    if(_lib MATCHES "^GTest::")
      set(_found TRUE)
    endif()
  endforeach()
  set(${out} ${_found} PARENT_SCOPE)
endfunction()

# Whether a target compiles C++ sources of its own (a generated batch counts) and no C source:
# the shared headers are C++ only, and a reused precompiled header must cover every language of
# the target.
function(_orbel_compiles_cxx target out)
  get_target_property(_sources ${target} SOURCES)
  set(_found FALSE)
  set(_c FALSE)
  foreach(_src IN LISTS _sources)
    if(_src MATCHES "\\.(cpp|cc|cxx)$")
      set(_found TRUE)
    elseif(_src MATCHES "\\.c$")
      set(_c TRUE)
    endif()
  endforeach()
  if(_c)
    set(_found FALSE)
  endif()
  set(${out} ${_found} PARENT_SCOPE)
endfunction()

function(_orbel_precompile_targets)
  orbel_targets_below(_targets "${CMAKE_SOURCE_DIR}")
  foreach(_t IN LISTS _targets)
    get_target_property(_type ${_t} TYPE)
    get_target_property(_imported ${_t} IMPORTED)
    if(_type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$"
       AND NOT _imported AND NOT _t MATCHES "^Orbel(Test|Engine|Program)Headers$")
      _orbel_links_gtest(${_t} _tests)
      _orbel_compiles_cxx(${_t} _cxx)
      get_target_property(_own ${_t} PRECOMPILE_HEADERS)
      get_target_property(_reused ${_t} PRECOMPILE_HEADERS_REUSE_FROM)
      if(_cxx AND NOT _own AND NOT _reused)
        target_compile_definitions(${_t} PRIVATE ${ORBEL_PCH_DEFINITIONS})
        if(NOT _type STREQUAL "EXECUTABLE")
          target_precompile_headers(${_t} REUSE_FROM OrbelEngineHeaders)
        elseif(_tests AND TARGET OrbelTestHeaders)
          target_precompile_headers(${_t} REUSE_FROM OrbelTestHeaders)
        elseif(NOT _tests)
          target_precompile_headers(${_t} REUSE_FROM OrbelProgramHeaders)
        endif()
      endif()
    endif()
  endforeach()
endfunction()

# One small target that makes a precompiled header for others to reuse: <type> EXECUTABLE or
# STATIC_LIBRARY, its one source <text>.
function(_orbel_header_target name type text)
  set(_main "${CMAKE_BINARY_DIR}/${name}.cpp")
  file(CONFIGURE OUTPUT "${_main}" CONTENT "${text}")
  if(type STREQUAL "EXECUTABLE")
    add_executable(${name} "${_main}")
  else()
    add_library(${name} STATIC "${_main}")
  endif()
  target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}/Runtime")
  target_compile_definitions(${name} PRIVATE ${ORBEL_PCH_DEFINITIONS})
  # The same warning options as the batched targets that reuse it.
  if(ORBEL_BATCH)
    target_compile_options(${name} PRIVATE $<$<AND:$<COMPILE_LANGUAGE:CXX>,$<CXX_COMPILER_ID:GNU>>:-Wno-subobject-linkage>)
  endif()
endfunction()

# Gives every target its precompiled headers; called once, after every folder is configured.
# A precompiled header serves only objects of its own kind (a program's position-independent
# executable code, a library's position-independent code), so libraries and programs each have
# their own copy.
function(orbel_precompile_headers)
  if(NOT ORBEL_PCH)
    return()
  endif()
  _orbel_header_target(OrbelEngineHeaders STATIC_LIBRARY "void orbelEngineHeaders() {}\n")
  target_precompile_headers(OrbelEngineHeaders PRIVATE ${ORBEL_PCH_ENGINE_HEADERS})
  _orbel_header_target(OrbelProgramHeaders EXECUTABLE "int main() { return 0; }\n")
  target_precompile_headers(OrbelProgramHeaders PRIVATE ${ORBEL_PCH_ENGINE_HEADERS})
  if(ORBEL_BUILD_TESTS)
    _orbel_header_target(OrbelTestHeaders EXECUTABLE "int main() { return 0; }\n")
    target_link_libraries(OrbelTestHeaders PRIVATE GTest::gtest GTest::gmock)
    target_precompile_headers(OrbelTestHeaders PRIVATE <gtest/gtest.h> <gmock/gmock.h> ${ORBEL_PCH_ENGINE_HEADERS})
  endif()
  _orbel_precompile_targets()
endfunction()
