# A 512 x 512 texture's pixels read, written and uploaded from C# (GetPixels32, SetPixels32,
# Apply) beside the same engine copy and upload called from C++, on the headless ES 3.0 device;
# uses the script assembly and data folder of the Mono benchmark.
if(ORBEL_BUILD_BENCHMARKS)
  orbel_benchmark(TextureBindingBenchmark SOURCES "${CMAKE_CURRENT_SOURCE_DIR}/TextureBindingBenchmark.cpp"
                  "${CMAKE_CURRENT_SOURCE_DIR}/ScriptBenchmarkClasses.cpp"
                  DEPENDS Mono Scene Textures OrbelScriptBindings GLContext PkgConfig::MONO_BENCH PkgConfig::ORBEL_BENCH_GLES)
  target_compile_definitions(TextureBindingBenchmark PRIVATE ORBEL_MONO_BENCH_DATA="${CMAKE_BINARY_DIR}/BenchData/Mono")
  add_dependencies(TextureBindingBenchmark MonoBenchmarkScripts)
endif()
