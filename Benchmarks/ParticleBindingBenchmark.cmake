# 10,000 particle records set and read back from C# (SetParticles, GetParticles) beside the same
# records copied into and out of the system's storage from C++; uses the script assembly and data
# folder of the Mono benchmark.
if(ORBEL_BUILD_BENCHMARKS)
  orbel_benchmark(ParticleBindingBenchmark SOURCES "${CMAKE_CURRENT_SOURCE_DIR}/ParticleBindingBenchmark.cpp"
                  "${CMAKE_CURRENT_SOURCE_DIR}/ScriptBenchmarkClasses.cpp"
                  DEPENDS Mono Scene Renderers Particles OrbelScriptBindings PkgConfig::MONO_BENCH)
  target_compile_definitions(ParticleBindingBenchmark PRIVATE ORBEL_MONO_BENCH_DATA="${CMAKE_BINARY_DIR}/BenchData/Mono")
  add_dependencies(ParticleBindingBenchmark MonoBenchmarkScripts)
endif()
