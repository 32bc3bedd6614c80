# Script events of four listeners beside four direct delegate calls; uses the script assembly and
# data folder of the Mono benchmark.
if(ORBEL_BUILD_BENCHMARKS)
  orbel_benchmark(EventBenchmark SOURCES "${CMAKE_CURRENT_SOURCE_DIR}/EventBenchmark.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/ScriptBenchmarkClasses.cpp"
                  DEPENDS Mono OrbelScriptBindings PkgConfig::MONO_BENCH)
  target_compile_definitions(EventBenchmark PRIVATE ORBEL_MONO_BENCH_DATA="${CMAKE_BINARY_DIR}/BenchData/Mono")
  add_dependencies(EventBenchmark MonoBenchmarkScripts)
endif()
