# 1,000 world points turned into screen points from C# (Camera.WorldToScreenPoint) beside
# Camera::WorldToScreenPoint called from C++ on the same camera; uses the script assembly and data
# folder of the Mono benchmark.
if(ORBEL_BUILD_BENCHMARKS)
  orbel_benchmark(CameraBindingBenchmark SOURCES "${CMAKE_CURRENT_SOURCE_DIR}/CameraBindingBenchmark.cpp"
                  "${CMAKE_CURRENT_SOURCE_DIR}/ScriptBenchmarkClasses.cpp"
                  DEPENDS Mono Scene Camera OrbelScriptBindings PkgConfig::MONO_BENCH)
  target_compile_definitions(CameraBindingBenchmark PRIVATE ORBEL_MONO_BENCH_DATA="${CMAKE_BINARY_DIR}/BenchData/Mono")
  add_dependencies(CameraBindingBenchmark MonoBenchmarkScripts)
endif()
