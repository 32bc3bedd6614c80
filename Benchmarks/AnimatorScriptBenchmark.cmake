# 10,000 float parameters set by ID from C# (Animator.SetFloat on the data builder's two-layer
# controller) beside as many empty internal calls taking the same arguments; uses the script
# assembly and data folder of the Mono benchmark.
if(ORBEL_BUILD_BENCHMARKS)
  orbel_benchmark(AnimatorScriptBenchmark SOURCES "${CMAKE_CURRENT_SOURCE_DIR}/AnimatorScriptBenchmark.cpp"
                  "${CMAKE_CURRENT_SOURCE_DIR}/ScriptBenchmarkClasses.cpp"
                  DEPENDS Mono Scene Animator DemoDataWriter OrbelScriptBindings PkgConfig::MONO_BENCH)
  target_compile_definitions(AnimatorScriptBenchmark PRIVATE ORBEL_MONO_BENCH_DATA="${CMAKE_BINARY_DIR}/BenchData/Mono")
  add_dependencies(AnimatorScriptBenchmark MonoBenchmarkScripts)
endif()
