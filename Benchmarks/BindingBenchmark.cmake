# A generated binding (Behaviour.enabled, with its conversion of `this`) read from C# beside an
# empty raw internal call; uses the script assembly and data folder of the Mono benchmark.
if(ORBEL_BUILD_BENCHMARKS)
  orbel_benchmark(BindingBenchmark SOURCES "${CMAKE_CURRENT_SOURCE_DIR}/BindingBenchmark.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/ScriptBenchmarkClasses.cpp"
                  DEPENDS Mono Scene OrbelScriptBindings PkgConfig::MONO_BENCH)
  target_compile_definitions(BindingBenchmark PRIVATE ORBEL_MONO_BENCH_DATA="${CMAKE_BINARY_DIR}/BenchData/Mono")
  add_dependencies(BindingBenchmark MonoBenchmarkScripts)
endif()
