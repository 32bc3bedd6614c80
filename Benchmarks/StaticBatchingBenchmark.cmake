# 200 mesh objects of one material under a root combined from C# (StaticBatchingUtility.Combine:
# the managed planning, both internal calls and the renderers rebound) beside the engine's
# CombineMeshes over the same records from C++; uses the script assembly and data folder of the
# Mono benchmark.
if(ORBEL_BUILD_BENCHMARKS)
  orbel_benchmark(StaticBatchingBenchmark SOURCES "${CMAKE_CURRENT_SOURCE_DIR}/StaticBatchingBenchmark.cpp"
                  "${CMAKE_CURRENT_SOURCE_DIR}/ScriptBenchmarkClasses.cpp"
                  DEPENDS Mono Scene Meshes Renderers Shaders OrbelScriptBindings PkgConfig::MONO_BENCH)
  target_compile_definitions(StaticBatchingBenchmark PRIVATE ORBEL_MONO_BENCH_DATA="${CMAKE_BINARY_DIR}/BenchData/Mono")
  add_dependencies(StaticBatchingBenchmark MonoBenchmarkScripts)
endif()
