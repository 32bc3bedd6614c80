# Physics2D.OverlapPoint from C# among 1,000 boxes, beside the engine's own query and Box2D's box
# query with its point test on the same field; uses the script assembly and data folder of the
# Mono benchmark.
if(ORBEL_BUILD_BENCHMARKS)
  find_package(box2d CONFIG REQUIRED)
  orbel_benchmark(Physics2DQueryBenchmark SOURCES "${CMAKE_CURRENT_LIST_DIR}/Physics2DQueryBenchmark.cpp"
                  "${CMAKE_CURRENT_LIST_DIR}/ScriptBenchmarkClasses.cpp"
                  DEPENDS Mono Physics2D Scene Serialization OrbelScriptBindings PkgConfig::MONO_BENCH box2d::box2d)
  target_compile_definitions(Physics2DQueryBenchmark PRIVATE ORBEL_MONO_BENCH_DATA="${CMAKE_BINARY_DIR}/BenchData/Mono")
  add_dependencies(Physics2DQueryBenchmark MonoBenchmarkScripts)
endif()
