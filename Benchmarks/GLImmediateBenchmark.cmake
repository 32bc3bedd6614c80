# 1,000 quads drawn from C# through GL.Begin, GL.Vertex3 and GL.End beside the same immediate
# device calls made from C++, on the headless ES 3.0 device; uses the script assembly and data
# folder of the Mono benchmark.
if(ORBEL_BUILD_BENCHMARKS)
  orbel_benchmark(GLImmediateBenchmark SOURCES "${CMAKE_CURRENT_SOURCE_DIR}/GLImmediateBenchmark.cpp"
                  "${CMAKE_CURRENT_SOURCE_DIR}/ScriptBenchmarkClasses.cpp"
                  DEPENDS Mono Scene Camera Shaders OrbelScriptBindings GLContext PkgConfig::MONO_BENCH PkgConfig::ORBEL_BENCH_GLES)
  target_compile_definitions(GLImmediateBenchmark PRIVATE ORBEL_MONO_BENCH_DATA="${CMAKE_BINARY_DIR}/BenchData/Mono")
  add_dependencies(GLImmediateBenchmark MonoBenchmarkScripts)
endif()
