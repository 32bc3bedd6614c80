# Input.GetAxis read from script code over the default axes, beside as many calls of an internal
# call that does nothing.
include("${CMAKE_SOURCE_DIR}/cmake/OrbelScripting.cmake")
if(ORBEL_BUILD_BENCHMARKS)
  pkg_check_modules(MONO_INPUT_BENCH REQUIRED IMPORTED_TARGET mono-2)
  set(_input_bench_data "${CMAKE_BINARY_DIR}/BenchData/Input")
  orbel_managed_assembly(InputBenchmarkScripts
    OUTPUT "${_input_bench_data}/Managed/InputBenchmarkScripts.dll"
    SOURCES "${CMAKE_CURRENT_SOURCE_DIR}/InputBenchmarkScripts.cs"
    REFERENCES "${ORBEL_DATA_DIR}/Managed/OrbelEngine.dll"
    DEPENDS OrbelEngineAssembly)
  add_custom_command(TARGET InputBenchmarkScripts POST_BUILD
    COMMAND "${CMAKE_COMMAND}" -E copy_if_different "${ORBEL_DATA_DIR}/Managed/OrbelEngine.dll" "${_input_bench_data}/Managed/"
    VERBATIM)
  orbel_benchmark(InputBenchmark SOURCES "${CMAKE_CURRENT_SOURCE_DIR}/InputBenchmark.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/ScriptBenchmarkClasses.cpp"
                  DEPENDS Mono Input OrbelScriptBindings PkgConfig::MONO_INPUT_BENCH)
  target_compile_definitions(InputBenchmark PRIVATE ORBEL_INPUT_BENCH_DATA="${_input_bench_data}")
  add_dependencies(InputBenchmark InputBenchmarkScripts)
endif()
