# A 10,000-vertex mesh's positions, first texture coordinates and triangles set from C#
# (vertices, uv, triangles) beside the same engine setters called from C++ with the same data;
# uses the script assembly and data folder of the Mono benchmark.
if(ORBEL_BUILD_BENCHMARKS)
  orbel_benchmark(MeshBindingBenchmark SOURCES "${CMAKE_CURRENT_SOURCE_DIR}/MeshBindingBenchmark.cpp"
                  "${CMAKE_CURRENT_SOURCE_DIR}/ScriptBenchmarkClasses.cpp"
                  DEPENDS Mono Scene Meshes OrbelScriptBindings PkgConfig::MONO_BENCH)
  target_compile_definitions(MeshBindingBenchmark PRIVATE ORBEL_MONO_BENCH_DATA="${CMAKE_BINARY_DIR}/BenchData/Mono")
  add_dependencies(MeshBindingBenchmark MonoBenchmarkScripts)
endif()
