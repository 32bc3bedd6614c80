# Include rules: third-party headers stay where they are called, so headers stay light and the
# engine builds without a window, a GPU or the script runtime where it does not need them.
#   - Mono's headers: only Runtime/Mono/ and the binding folders (Runtime/*/Bindings/,
#     Platform/*/Bindings/), the C# test host (ScriptAssemblies/Tests/ScriptTestHost.cpp) and the
#     benchmarks (raw baselines).
#   - OpenGL ES and EGL headers: only the GL devices (Runtime/GfxDevice/GLES*/), Platform/GLContext/,
#     tests (read-back oracles) and the benchmarks (raw baselines). The sprites' tessellator and the
#     2D polygon collider's (Runtime/Physics2D/) may use <GL/glu.h>, which is CPU code. The movie layer (Platform/Video/) draws and uploads its
#     frames through the GL devices (Runtime/GfxDevice/GLES/MovieFramesGLES). The screen
#     recorder's grabber (Plugins/ScreenRecorder/ScreenGrabber.cpp) draws and reads back its frames.
#   - The video libraries' headers (libav*, libsw*): only the movie layer (Platform/Video/), the
#     screen recorder (Plugins/ScreenRecorder/), the audio writer tool (Tools/AudioWriter/), tests
#     and the benchmarks.
# Every other engine, platform, app shell and tool source is checked by the IncludeRules tests;
# `cmake -DROOT=<folder> -P cmake/IncludeRules.cmake` runs the check on a source tree.

if(CMAKE_SCRIPT_MODE_FILE)
  set(_violations "")
  file(GLOB_RECURSE _files RELATIVE "${ROOT}"
       "${ROOT}/Runtime/*" "${ROOT}/Platform/*" "${ROOT}/Classes/*" "${ROOT}/Tools/*"
       "${ROOT}/ScriptAssemblies/*" "${ROOT}/Plugins/*")
  list(FILTER _files INCLUDE REGEX "\\.(c|cc|cpp|h|hpp|inl)$")
  list(SORT _files)
  foreach(_file IN LISTS _files)
    file(STRINGS "${ROOT}/${_file}" _includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](mono|GLES[0-9]*|EGL|GL|KHR|libav[a-z]*|libsw[a-z]*)/")
    foreach(_line IN LISTS _includes)
      if(_line MATCHES "[<\"]mono/")
        if(_file MATCHES "^Runtime/Mono/" OR _file MATCHES "^(Runtime|Platform)/[^/]+/Bindings/"
           OR _file STREQUAL "ScriptAssemblies/Tests/ScriptTestHost.cpp")
          continue()
        endif()
      elseif(_line MATCHES "[<\"]lib(av|sw)[a-z]*/")
        if(_file MATCHES "^(Platform/Video|Plugins/ScreenRecorder|Tools/AudioWriter)/" OR _file MATCHES "/Tests/")
          continue()
        endif()
      else()
        if(_file STREQUAL "Plugins/ScreenRecorder/ScreenGrabber.cpp")
          continue()
        endif()
        if(_file MATCHES "^Runtime/GfxDevice/GLES[^/]*/" OR _file MATCHES "^Platform/GLContext/"
           OR _file MATCHES "/Tests/")
          continue()
        endif()
        if(_file MATCHES "^Runtime/(Sprites|Physics2D)/" AND _line MATCHES "[<\"]GL/glu\\.h[>\"]")
          continue()
        endif()
      endif()
      string(STRIP "${_line}" _line)
      list(APPEND _violations "${_file}: ${_line}")
    endforeach()
  endforeach()
  if(_violations)
    list(JOIN _violations "\n  " _text)
    message(FATAL_ERROR "Third-party headers included outside their layers:\n  ${_text}")
  endif()
  message(STATUS "Include rules hold")
  return()
endif()

orbel_tests_wanted(_include_rules_wanted)
if(_include_rules_wanted)
  add_test(NAME IncludeRules.Tree
           COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_SOURCE_DIR} -P ${CMAKE_CURRENT_LIST_DIR}/IncludeRules.cmake)
  set_tests_properties(IncludeRules.Tree PROPERTIES LABELS IncludeRules)
  # The check itself: a tree with one stray GL include in an engine module, one in a platform
  # layer and one Mono include outside the script host must fail, naming each file; so must a video library header in an engine module.
  add_test(NAME IncludeRules.CatchesStrayHeaders
           COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_CURRENT_LIST_DIR}/IncludeRulesFixture -P ${CMAKE_CURRENT_LIST_DIR}/IncludeRules.cmake)
  set_tests_properties(IncludeRules.CatchesStrayHeaders PROPERTIES LABELS IncludeRules
    PASS_REGULAR_EXPRESSION "Platform/Ads/StrayEGL.cpp: #include <EGL/egl.h>.*Runtime/Images/StrayCodec.cpp: #include <libavcodec/avcodec.h>.*Runtime/Images/StrayGL.cpp: #include <GLES3/gl3.h>.*Runtime/Images/StrayMono.cpp: #include <mono/jit/jit.h>")
endif()
