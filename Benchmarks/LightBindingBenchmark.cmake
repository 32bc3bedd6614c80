# The light feeder's frame: the point lights of a layer listed and four values read from each of
# 64 lights from C# (Light.GetLights, then type, colour, intensity and range) beside the same walk
# through GetLightsOfType and the light's getters from C++; uses the script assembly and data
# folder of the Mono benchmark.
if(ORBEL_BUILD_BENCHMARKS)
  orbel_benchmark(LightBindingBenchmark SOURCES "${CMAKE_CURRENT_SOURCE_DIR}/LightBindingBenchmark.cpp"
                  "${CMAKE_CURRENT_SOURCE_DIR}/ScriptBenchmarkClasses.cpp"
                  DEPENDS Mono Scene Camera OrbelScriptBindings PkgConfig::MONO_BENCH)
  target_compile_definitions(LightBindingBenchmark PRIVATE ORBEL_MONO_BENCH_DATA="${CMAKE_BINARY_DIR}/BenchData/Mono")
  add_dependencies(LightBindingBenchmark MonoBenchmarkScripts)
endif()
