# A 1,000-character text populated and its vertices read from C# through the script text
# generator, beside the native generator populated and read from C++.
include("${CMAKE_SOURCE_DIR}/cmake/OrbelScripting.cmake")
if(ORBEL_BUILD_BENCHMARKS)
  set(_bench_data "${CMAKE_BINARY_DIR}/BenchData/TextGenerator")
  orbel_managed_assembly(TextGeneratorBenchmarkScripts
    OUTPUT "${_bench_data}/Managed/TextGeneratorBenchmarkScripts.dll"
    SOURCES "${CMAKE_CURRENT_SOURCE_DIR}/TextGeneratorBenchmarkScripts.cs"
    REFERENCES "${ORBEL_DATA_DIR}/Managed/OrbelEngine.dll"
    DEPENDS OrbelEngineAssembly)
  add_custom_command(TARGET TextGeneratorBenchmarkScripts POST_BUILD
    COMMAND "${CMAKE_COMMAND}" -E copy_if_different "${ORBEL_DATA_DIR}/Managed/OrbelEngine.dll" "${_bench_data}/Managed/"
    VERBATIM)
  orbel_benchmark(TextGeneratorBenchmark SOURCES "${CMAKE_CURRENT_SOURCE_DIR}/TextGeneratorBenchmark.cpp"
                  "${CMAKE_CURRENT_SOURCE_DIR}/ScriptBenchmarkClasses.cpp"
                  DEPENDS Mono IMGUI Text Textures OrbelScriptBindings PkgConfig::MONO_BENCH)
  target_compile_definitions(TextGeneratorBenchmark PRIVATE ORBEL_MONO_BENCH_DATA="${_bench_data}")
  add_dependencies(TextGeneratorBenchmark TextGeneratorBenchmarkScripts)
endif()
