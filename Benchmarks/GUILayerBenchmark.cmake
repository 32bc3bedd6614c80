# A camera's GUI layer drawing 200 pixel-correct GUI texts (registry flush, depth sort, per-text
# generator look-up and placement) beside drawing their cached text meshes through the device;
# 1,000 bordered rectangles drawn with DrawGUITexture beside the same grids written to the
# device's dynamic vertex buffer directly.
pkg_check_modules(ORBEL_BENCH_GLES REQUIRED IMPORTED_TARGET glesv2)
orbel_benchmark(GUILayerBenchmark SOURCES ${CMAKE_CURRENT_LIST_DIR}/GUILayerBenchmark.cpp
                DEPENDS IMGUI Text Camera Renderers Shaders Meshes Textures GfxDevice Scene Serialization GLContext PkgConfig::ORBEL_BENCH_GLES)
if(TARGET GUILayerBenchmark)
  target_compile_definitions(GUILayerBenchmark PRIVATE ORBEL_SHADER_SOURCES_DIR="${CMAKE_SOURCE_DIR}/Tools/DemoData/Shaders")
endif()
