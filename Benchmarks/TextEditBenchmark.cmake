# 10,000 word moves of the script text editor over a 10,000-character text, beside the same word
# scans over a char array in the same runtime; and letters typed into 10,000- and
# 100,000-character texts, beside the same string edits with only what changed measured.
include("${CMAKE_SOURCE_DIR}/cmake/OrbelScripting.cmake")
if(ORBEL_BUILD_BENCHMARKS)
  set(_textedit_bench_data "${CMAKE_BINARY_DIR}/BenchData/TextEdit")
  orbel_managed_assembly(TextEditBenchmarkScripts
    OUTPUT "${_textedit_bench_data}/Managed/TextEditBenchmarkScripts.dll"
    SOURCES "${CMAKE_CURRENT_SOURCE_DIR}/TextEditBenchmarkScripts.cs"
    REFERENCES "${ORBEL_DATA_DIR}/Managed/OrbelEngine.dll"
    DEPENDS OrbelEngineAssembly)
  add_custom_command(TARGET TextEditBenchmarkScripts POST_BUILD
    COMMAND "${CMAKE_COMMAND}" -E copy_if_different "${ORBEL_DATA_DIR}/Managed/OrbelEngine.dll" "${_textedit_bench_data}/Managed/"
    VERBATIM)
  orbel_benchmark(TextEditBenchmark SOURCES "${CMAKE_CURRENT_SOURCE_DIR}/TextEditBenchmark.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/ScriptBenchmarkClasses.cpp"
                  DEPENDS Mono IMGUI Text Textures OrbelScriptBindings PkgConfig::MONO_BENCH)
  target_compile_definitions(TextEditBenchmark PRIVATE ORBEL_MONO_BENCH_DATA="${_textedit_bench_data}")
  add_dependencies(TextEditBenchmark TextEditBenchmarkScripts)
endif()
