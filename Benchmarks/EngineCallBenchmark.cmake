# Script API calls made from C# (time, random numbers) beside an empty internal call; uses the
# script assembly and data folder of the Mono benchmark.
if(ORBEL_BUILD_BENCHMARKS)
  orbel_benchmark(EngineCallBenchmark SOURCES "${CMAKE_CURRENT_SOURCE_DIR}/EngineCallBenchmark.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/ScriptBenchmarkClasses.cpp"
                  DEPENDS Mono Scene OrbelScriptBindings PkgConfig::MONO_BENCH)
  target_compile_definitions(EngineCallBenchmark PRIVATE ORBEL_MONO_BENCH_DATA="${CMAKE_BINARY_DIR}/BenchData/Mono")
  add_dependencies(EngineCallBenchmark MonoBenchmarkScripts)
endif()
