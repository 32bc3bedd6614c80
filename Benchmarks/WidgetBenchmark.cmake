# A panel's late update over 1,000 idle widgets, then over 100 moving ones, beside a script filling
# one mesh with the same quads; uses its own data folder with the toolkit's assembly and the
# benchmark's widget scripts. And a scroll area's momentum frame over 500 widgets beside moving its
# transform and clip offset directly. And a 500-child grid and a 200-child table arranged again
# beside writing the same positions from an array. And 200 key navigators each finding its right
# neighbour beside the same nearest-centre search over a plain array.
if(ORBEL_BUILD_BENCHMARKS)
  set(_widget_bench_data "${CMAKE_BINARY_DIR}/BenchData/Widgets")
  orbel_managed_assembly(WidgetBenchmarkScripts
    OUTPUT "${_widget_bench_data}/Managed/WidgetBenchmarkScripts.dll"
    SOURCES "${CMAKE_CURRENT_SOURCE_DIR}/WidgetBenchmarkScripts.cs" "${CMAKE_CURRENT_SOURCE_DIR}/TextPrintBenchmarkScripts.cs"
            "${CMAKE_CURRENT_SOURCE_DIR}/TweenBenchmarkScripts.cs" "${CMAKE_CURRENT_SOURCE_DIR}/ScrollBenchmarkScripts.cs"
            "${CMAKE_CURRENT_SOURCE_DIR}/LayoutBenchmarkScripts.cs"
            "${CMAKE_CURRENT_SOURCE_DIR}/NavigationBenchmarkScripts.cs"
    REFERENCES "${ORBEL_DATA_DIR}/Managed/OrbelEngine.dll" "${ORBEL_DATA_DIR}/Managed/WidgetToolkit.dll"
    DEPENDS OrbelEngineAssembly WidgetToolkitAssembly)
  add_custom_command(TARGET WidgetBenchmarkScripts POST_BUILD
    COMMAND "${CMAKE_COMMAND}" -E copy_if_different "${ORBEL_DATA_DIR}/Managed/OrbelEngine.dll"
            "${ORBEL_DATA_DIR}/Managed/WidgetToolkit.dll" "${_widget_bench_data}/Managed/"
    VERBATIM)
  orbel_benchmark(WidgetBenchmark SOURCES "${CMAKE_CURRENT_SOURCE_DIR}/WidgetBenchmark.cpp"
                  "${CMAKE_CURRENT_SOURCE_DIR}/ScriptBenchmarkClasses.cpp"
                  DEPENDS Mono Scene Meshes Renderers Shaders OrbelScriptBindings PkgConfig::MONO_BENCH)
  target_compile_definitions(WidgetBenchmark PRIVATE ORBEL_MONO_BENCH_DATA="${_widget_bench_data}")
  add_dependencies(WidgetBenchmark WidgetBenchmarkScripts)
endif()
