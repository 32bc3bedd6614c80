# Coroutines stepped through the delayed calls beside raw runtime invokes of their enumerators;
# uses the script assembly and data folder of the Mono benchmark.
if(ORBEL_BUILD_BENCHMARKS)
  orbel_benchmark(CoroutineBenchmark SOURCES "${CMAKE_CURRENT_SOURCE_DIR}/CoroutineBenchmark.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/ScriptBenchmarkClasses.cpp"
                  DEPENDS Mono Scene OrbelScriptBindings PkgConfig::MONO_BENCH)
  target_compile_definitions(CoroutineBenchmark PRIVATE ORBEL_MONO_BENCH_DATA="${CMAKE_BINARY_DIR}/BenchData/Mono")
  add_dependencies(CoroutineBenchmark MonoBenchmarkScripts)
endif()
