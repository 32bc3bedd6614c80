# One frame of the glow and one of the adaptive tone mapping at 960 x 640 through a camera's
# filter chain (the camera's clear, the chain's source texture, the script's OnRenderImage),
# beside the same blits issued directly from the script; on the headless device, with its own
# data folder holding the script utilities assembly and the benchmark's scripts.
include("${CMAKE_SOURCE_DIR}/cmake/OrbelScripting.cmake")
if(ORBEL_BUILD_BENCHMARKS)
  pkg_check_modules(MONO_EFFECT_BENCH REQUIRED IMPORTED_TARGET mono-2)
  pkg_check_modules(EFFECT_BENCH_GLES REQUIRED IMPORTED_TARGET glesv2)
  set(_effect_bench_data "${CMAKE_BINARY_DIR}/BenchData/ImageEffects")
  orbel_managed_assembly(ImageEffectBenchmarkScripts
    OUTPUT "${_effect_bench_data}/Managed/ImageEffectBenchmarkScripts.dll"
    SOURCES "${CMAKE_CURRENT_SOURCE_DIR}/ImageEffectBenchmarkScripts.cs"
    REFERENCES "${ORBEL_DATA_DIR}/Managed/OrbelEngine.dll" "${ORBEL_DATA_DIR}/Managed/ScriptUtilities.dll"
    DEPENDS OrbelEngineAssembly ScriptUtilitiesAssembly)
  add_custom_command(TARGET ImageEffectBenchmarkScripts POST_BUILD
    COMMAND "${CMAKE_COMMAND}" -E copy_if_different "${ORBEL_DATA_DIR}/Managed/OrbelEngine.dll"
            "${ORBEL_DATA_DIR}/Managed/ScriptUtilities.dll" "${_effect_bench_data}/Managed/"
    VERBATIM)
  orbel_benchmark(ImageEffectBenchmark SOURCES "${CMAKE_CURRENT_SOURCE_DIR}/ImageEffectBenchmark.cpp"
                  "${CMAKE_CURRENT_SOURCE_DIR}/ScriptBenchmarkClasses.cpp"
                  DEPENDS Mono Scene Camera Renderers Shaders Meshes Textures OrbelScriptBindings GLContext
                  PkgConfig::MONO_EFFECT_BENCH PkgConfig::EFFECT_BENCH_GLES)
  target_compile_definitions(ImageEffectBenchmark PRIVATE ORBEL_MONO_BENCH_DATA="${_effect_bench_data}"
                             ORBEL_SHADER_SOURCES_DIR="${CMAKE_SOURCE_DIR}/Tools/DemoData/Shaders")
  add_dependencies(ImageEffectBenchmark ImageEffectBenchmarkScripts)
endif()
