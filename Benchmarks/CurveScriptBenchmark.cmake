# 10,000 evaluations of one float curve from script code (AnimationCurve.Evaluate), beside the
# same evaluations of the engine's curve in a C++ loop.
include("${CMAKE_SOURCE_DIR}/cmake/OrbelScripting.cmake")
if(ORBEL_BUILD_BENCHMARKS)
  pkg_check_modules(MONO_CURVE_BENCH REQUIRED IMPORTED_TARGET mono-2)
  set(_curve_bench_data "${CMAKE_BINARY_DIR}/BenchData/Curve")
  orbel_managed_assembly(CurveBenchmarkScripts
    OUTPUT "${_curve_bench_data}/Managed/CurveBenchmarkScripts.dll"
    SOURCES "${CMAKE_CURRENT_SOURCE_DIR}/CurveBenchmarkScripts.cs"
    REFERENCES "${ORBEL_DATA_DIR}/Managed/OrbelEngine.dll"
    DEPENDS OrbelEngineAssembly)
  add_custom_command(TARGET CurveBenchmarkScripts POST_BUILD
    COMMAND "${CMAKE_COMMAND}" -E copy_if_different "${ORBEL_DATA_DIR}/Managed/OrbelEngine.dll" "${_curve_bench_data}/Managed/"
    VERBATIM)
  orbel_benchmark(CurveScriptBenchmark SOURCES "${CMAKE_CURRENT_SOURCE_DIR}/CurveScriptBenchmark.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/ScriptBenchmarkClasses.cpp"
                  DEPENDS Mono Animation OrbelScriptBindings PkgConfig::MONO_CURVE_BENCH)
  target_compile_definitions(CurveScriptBenchmark PRIVATE ORBEL_CURVE_BENCH_DATA="${_curve_bench_data}")
  add_dependencies(CurveScriptBenchmark CurveBenchmarkScripts)
endif()
