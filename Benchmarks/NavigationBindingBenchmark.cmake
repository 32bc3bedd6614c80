# 1,000 destinations set and 1,000 rays cast from C# (NavMeshAgent.SetDestination, NavMesh.Raycast)
# beside NavMeshAgent::SetDestination and NavMesh::Raycast called from C++ on the same agent and
# mesh; uses the script assembly and data folder of the Mono benchmark.
if(ORBEL_BUILD_BENCHMARKS)
  orbel_benchmark(NavigationBindingBenchmark SOURCES "${CMAKE_CURRENT_SOURCE_DIR}/NavigationBindingBenchmark.cpp"
                  "${CMAKE_CURRENT_SOURCE_DIR}/ScriptBenchmarkClasses.cpp"
                  DEPENDS Mono Scene Navigation NavMeshWriter OrbelScriptBindings PkgConfig::MONO_BENCH)
  target_compile_definitions(NavigationBindingBenchmark PRIVATE ORBEL_MONO_BENCH_DATA="${CMAKE_BINARY_DIR}/BenchData/Mono")
  add_dependencies(NavigationBindingBenchmark MonoBenchmarkScripts)
endif()
