# Script behaviours' Update through the behaviour manager beside raw runtime invokes of the same
# methods; uses the script assembly and data folder of the Mono benchmark.
if(ORBEL_BUILD_BENCHMARKS)
  orbel_benchmark(BehaviourBenchmark SOURCES "${CMAKE_CURRENT_SOURCE_DIR}/BehaviourBenchmark.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/ScriptBenchmarkClasses.cpp"
                  DEPENDS Mono Scene OrbelScriptBindings PkgConfig::MONO_BENCH)
  target_compile_definitions(BehaviourBenchmark PRIVATE ORBEL_MONO_BENCH_DATA="${CMAKE_BINARY_DIR}/BenchData/Mono")
  add_dependencies(BehaviourBenchmark MonoBenchmarkScripts)
endif()
