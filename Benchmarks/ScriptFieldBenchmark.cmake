# Script fields read through their compiled commands beside a hand-written reader of the same
# bytes; uses the script assembly and data folder of the Mono benchmark.
if(ORBEL_BUILD_BENCHMARKS)
  orbel_benchmark(ScriptFieldBenchmark SOURCES "${CMAKE_CURRENT_SOURCE_DIR}/ScriptFieldBenchmark.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/ScriptBenchmarkClasses.cpp"
                  DEPENDS Mono Scene Transfer OrbelScriptBindings PkgConfig::MONO_BENCH)
  target_compile_definitions(ScriptFieldBenchmark PRIVATE ORBEL_MONO_BENCH_DATA="${CMAKE_BINARY_DIR}/BenchData/Mono")
  add_dependencies(ScriptFieldBenchmark MonoBenchmarkScripts)
endif()
