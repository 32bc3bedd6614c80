# The pooled echo tweens' frame update over 1,000 scroll tweens on 100 echo objects, beside a plain
# script loop making the same offset steps and commits; on the headless device (the objects'
# material properties are read from a shader made there), with its own data folder holding the
# script utilities assembly and the benchmark's scripts.
include("${CMAKE_SOURCE_DIR}/cmake/OrbelScripting.cmake")
if(ORBEL_BUILD_BENCHMARKS)
  pkg_check_modules(MONO_ECHO_BENCH REQUIRED IMPORTED_TARGET mono-2)
  pkg_check_modules(ECHO_BENCH_GLES REQUIRED IMPORTED_TARGET glesv2)
  set(_echo_bench_data "${CMAKE_BINARY_DIR}/BenchData/EchoTweens")
  orbel_managed_assembly(EchoTweenBenchmarkScripts
    OUTPUT "${_echo_bench_data}/Managed/EchoTweenBenchmarkScripts.dll"
    SOURCES "${CMAKE_CURRENT_SOURCE_DIR}/EchoTweenBenchmarkScripts.cs"
    REFERENCES "${ORBEL_DATA_DIR}/Managed/OrbelEngine.dll" "${ORBEL_DATA_DIR}/Managed/ScriptUtilities.dll"
    DEPENDS OrbelEngineAssembly ScriptUtilitiesAssembly)
  add_custom_command(TARGET EchoTweenBenchmarkScripts POST_BUILD
    COMMAND "${CMAKE_COMMAND}" -E copy_if_different "${ORBEL_DATA_DIR}/Managed/OrbelEngine.dll"
            "${ORBEL_DATA_DIR}/Managed/ScriptUtilities.dll" "${_echo_bench_data}/Managed/"
    VERBATIM)
  orbel_benchmark(EchoTweenBenchmark SOURCES "${CMAKE_CURRENT_SOURCE_DIR}/EchoTweenBenchmark.cpp"
                  "${CMAKE_CURRENT_SOURCE_DIR}/ScriptBenchmarkClasses.cpp"
                  DEPENDS Mono Scene Renderers Shaders OrbelScriptBindings GLContext PkgConfig::MONO_ECHO_BENCH
                  PkgConfig::ECHO_BENCH_GLES)
  target_compile_definitions(EchoTweenBenchmark PRIVATE ORBEL_MONO_BENCH_DATA="${_echo_bench_data}")
  add_dependencies(EchoTweenBenchmark EchoTweenBenchmarkScripts)
endif()
