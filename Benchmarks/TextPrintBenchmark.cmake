# 1,000 characters printed through the toolkit's text layout with a bitmap font, beside appending
# the same quads from a glyph table computed once; uses the widget benchmark's data folder and
# scripts.
if(ORBEL_BUILD_BENCHMARKS)
  orbel_benchmark(TextPrintBenchmark SOURCES "${CMAKE_CURRENT_SOURCE_DIR}/TextPrintBenchmark.cpp"
                  "${CMAKE_CURRENT_SOURCE_DIR}/ScriptBenchmarkClasses.cpp"
                  DEPENDS Mono Scene Shaders OrbelScriptBindings PkgConfig::MONO_BENCH)
  target_compile_definitions(TextPrintBenchmark PRIVATE ORBEL_MONO_BENCH_DATA="${CMAKE_BINARY_DIR}/BenchData/Widgets")
  add_dependencies(TextPrintBenchmark WidgetBenchmarkScripts)
endif()
