# Ten touch positions a frame cast through the toolkit's event camera over 50 widgets with fitted
# trigger boxes, beside the same rays given to Physics.RaycastAll alone, and the same with 2D
# boxes in the 2D by-depth mode beside Physics2D.OverlapPointAll alone; uses the widget
# benchmark's data folder and scripts.
if(ORBEL_BUILD_BENCHMARKS)
  orbel_benchmark(EventCameraBenchmark SOURCES "${CMAKE_CURRENT_SOURCE_DIR}/EventCameraBenchmark.cpp"
                  "${CMAKE_CURRENT_SOURCE_DIR}/ScriptBenchmarkClasses.cpp"
                  DEPENDS Mono Scene Camera Physics Physics2D Meshes Renderers Shaders OrbelScriptBindings PkgConfig::MONO_BENCH
                          PkgConfig::BULLET_BENCH)
  target_compile_definitions(EventCameraBenchmark PRIVATE ORBEL_MONO_BENCH_DATA="${CMAKE_BINARY_DIR}/BenchData/Widgets")
  add_dependencies(EventCameraBenchmark WidgetBenchmarkScripts)
endif()
