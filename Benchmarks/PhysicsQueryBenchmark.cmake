# Physics.Raycast and RaycastAll from C# on a field of 500 colliders, beside the library's own ray
# test on the same world; uses the script assembly and data folder of the Mono benchmark.
if(ORBEL_BUILD_BENCHMARKS)
  orbel_benchmark(PhysicsQueryBenchmark SOURCES "${CMAKE_CURRENT_LIST_DIR}/PhysicsQueryBenchmark.cpp"
                  "${CMAKE_CURRENT_LIST_DIR}/ScriptBenchmarkClasses.cpp"
                  DEPENDS Mono Physics Scene Serialization OrbelScriptBindings PkgConfig::MONO_BENCH PkgConfig::BULLET_BENCH)
  target_compile_definitions(PhysicsQueryBenchmark PRIVATE ORBEL_MONO_BENCH_DATA="${CMAKE_BINARY_DIR}/BenchData/Mono")
  add_dependencies(PhysicsQueryBenchmark MonoBenchmarkScripts)
endif()
