# A style measuring its content (CalcSize) a thousand times from C# through the style binding,
# beside the same measurements made natively; its scripts reach the binding's internal call. And a
# repaint of 500 labels through GUI.Label beside 500 native DoLabel calls.
include("${CMAKE_SOURCE_DIR}/cmake/OrbelScripting.cmake")
if(ORBEL_BUILD_BENCHMARKS)
  set(_bench_data "${CMAKE_BINARY_DIR}/BenchData/GUIStyle")
  orbel_managed_assembly(GUIStyleBenchmarkScripts
    OUTPUT "${_bench_data}/Managed/GUIStyleBenchmarkScripts.dll"
    SOURCES "${CMAKE_CURRENT_SOURCE_DIR}/GUIStyleBenchmarkScripts.cs"
    REFERENCES "${ORBEL_DATA_DIR}/Managed/OrbelEngine.dll"
    DEPENDS OrbelEngineAssembly)
  add_custom_command(TARGET GUIStyleBenchmarkScripts POST_BUILD
    COMMAND "${CMAKE_COMMAND}" -E copy_if_different "${ORBEL_DATA_DIR}/Managed/OrbelEngine.dll" "${_bench_data}/Managed/"
    VERBATIM)
  orbel_benchmark(GUIStyleBenchmark SOURCES "${CMAKE_CURRENT_SOURCE_DIR}/GUIStyleBenchmark.cpp"
                  "${CMAKE_CURRENT_SOURCE_DIR}/ScriptBenchmarkClasses.cpp"
                  DEPENDS Mono IMGUI Text Textures OrbelScriptBindings PkgConfig::MONO_BENCH)
  target_compile_definitions(GUIStyleBenchmark PRIVATE ORBEL_MONO_BENCH_DATA="${_bench_data}")
  add_dependencies(GUIStyleBenchmark GUIStyleBenchmarkScripts)
endif()
