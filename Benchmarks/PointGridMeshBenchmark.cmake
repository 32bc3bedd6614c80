# The quad cache building its per-pixel meshes for 960 x 640 beside a plain script loop filling the
# same arrays into meshes; with its own data folder holding the script utilities assembly and the
# benchmark's scripts.
include("${CMAKE_SOURCE_DIR}/cmake/OrbelScripting.cmake")
if(ORBEL_BUILD_BENCHMARKS)
  pkg_check_modules(MONO_GRID_BENCH REQUIRED IMPORTED_TARGET mono-2)
  set(_grid_bench_data "${CMAKE_BINARY_DIR}/BenchData/PointGrid")
  orbel_managed_assembly(PointGridMeshBenchmarkScripts
    OUTPUT "${_grid_bench_data}/Managed/PointGridMeshBenchmarkScripts.dll"
    SOURCES "${CMAKE_CURRENT_SOURCE_DIR}/PointGridMeshBenchmarkScripts.cs"
    REFERENCES "${ORBEL_DATA_DIR}/Managed/OrbelEngine.dll" "${ORBEL_DATA_DIR}/Managed/ScriptUtilities.dll"
    DEPENDS OrbelEngineAssembly ScriptUtilitiesAssembly)
  add_custom_command(TARGET PointGridMeshBenchmarkScripts POST_BUILD
    COMMAND "${CMAKE_COMMAND}" -E copy_if_different "${ORBEL_DATA_DIR}/Managed/OrbelEngine.dll"
            "${ORBEL_DATA_DIR}/Managed/ScriptUtilities.dll" "${_grid_bench_data}/Managed/"
    VERBATIM)
  orbel_benchmark(PointGridMeshBenchmark SOURCES "${CMAKE_CURRENT_SOURCE_DIR}/PointGridMeshBenchmark.cpp"
                  "${CMAKE_CURRENT_SOURCE_DIR}/ScriptBenchmarkClasses.cpp"
                  DEPENDS Mono Scene Meshes OrbelScriptBindings PkgConfig::MONO_GRID_BENCH)
  target_compile_definitions(PointGridMeshBenchmark PRIVATE ORBEL_MONO_BENCH_DATA="${_grid_bench_data}")
  add_dependencies(PointGridMeshBenchmark PointGridMeshBenchmarkScripts)
endif()
