# Engine-to-script calls through the script host beside the runtime's raw invoke.
include("${CMAKE_SOURCE_DIR}/cmake/OrbelScripting.cmake")
if(ORBEL_BUILD_BENCHMARKS)
  pkg_check_modules(MONO_BENCH REQUIRED IMPORTED_TARGET mono-2)
  set(_bench_data "${CMAKE_BINARY_DIR}/BenchData/Mono")
  orbel_managed_assembly(MonoBenchmarkScripts
    OUTPUT "${_bench_data}/Managed/MonoBenchmarkScripts.dll"
    SOURCES "${CMAKE_CURRENT_SOURCE_DIR}/MonoBenchmarkScripts.cs"
    REFERENCES "${ORBEL_DATA_DIR}/Managed/OrbelEngine.dll"
    DEPENDS OrbelEngineAssembly)
  add_custom_command(TARGET MonoBenchmarkScripts POST_BUILD
    COMMAND "${CMAKE_COMMAND}" -E copy_if_different "${ORBEL_DATA_DIR}/Managed/OrbelEngine.dll" "${_bench_data}/Managed/"
    VERBATIM)
  orbel_benchmark(MonoBenchmark SOURCES "${CMAKE_CURRENT_SOURCE_DIR}/MonoBenchmark.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/ScriptBenchmarkClasses.cpp"
                  DEPENDS Mono OrbelScriptBindings PkgConfig::MONO_BENCH)
  target_compile_definitions(MonoBenchmark PRIVATE ORBEL_MONO_BENCH_DATA="${_bench_data}")
  add_dependencies(MonoBenchmark MonoBenchmarkScripts)
endif()
