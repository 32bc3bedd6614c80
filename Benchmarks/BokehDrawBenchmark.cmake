# The depth of field's bokeh quads for a 960 x 640 frame drawn from the quad cache's meshes with
# DrawMeshNow, beside one raw GL draw of the same vertex data; on the headless device, with its own
# data folder holding the script utilities assembly and the benchmark's scripts.
include("${CMAKE_SOURCE_DIR}/cmake/OrbelScripting.cmake")
if(ORBEL_BUILD_BENCHMARKS)
  pkg_check_modules(MONO_BOKEH_BENCH REQUIRED IMPORTED_TARGET mono-2)
  pkg_check_modules(BOKEH_BENCH_GLES REQUIRED IMPORTED_TARGET glesv2)
  set(_bokeh_bench_data "${CMAKE_BINARY_DIR}/BenchData/BokehDraw")
  orbel_managed_assembly(BokehDrawBenchmarkScripts
    OUTPUT "${_bokeh_bench_data}/Managed/BokehDrawBenchmarkScripts.dll"
    SOURCES "${CMAKE_CURRENT_SOURCE_DIR}/BokehDrawBenchmarkScripts.cs"
    REFERENCES "${ORBEL_DATA_DIR}/Managed/OrbelEngine.dll" "${ORBEL_DATA_DIR}/Managed/ScriptUtilities.dll"
    DEPENDS OrbelEngineAssembly ScriptUtilitiesAssembly)
  add_custom_command(TARGET BokehDrawBenchmarkScripts POST_BUILD
    COMMAND "${CMAKE_COMMAND}" -E copy_if_different "${ORBEL_DATA_DIR}/Managed/OrbelEngine.dll"
            "${ORBEL_DATA_DIR}/Managed/ScriptUtilities.dll" "${_bokeh_bench_data}/Managed/"
    VERBATIM)
  orbel_benchmark(BokehDrawBenchmark SOURCES "${CMAKE_CURRENT_SOURCE_DIR}/BokehDrawBenchmark.cpp"
                  "${CMAKE_CURRENT_SOURCE_DIR}/ScriptBenchmarkClasses.cpp"
                  DEPENDS Mono Scene Camera Renderers Shaders Meshes Textures OrbelScriptBindings GLContext
                  PkgConfig::MONO_BOKEH_BENCH PkgConfig::BOKEH_BENCH_GLES)
  target_compile_definitions(BokehDrawBenchmark PRIVATE ORBEL_MONO_BENCH_DATA="${_bokeh_bench_data}"
                             ORBEL_SHADER_SOURCES_DIR="${CMAKE_SOURCE_DIR}/Tools/DemoData/Shaders")
  add_dependencies(BokehDrawBenchmark BokehDrawBenchmarkScripts)
endif()
