# A 960 x 640 texture blitted 1,000 times into a render texture of its size through the blit
# material, beside the same full-screen quads drawn with plain GL, on the headless ES 3.0 device.
orbel_benchmark(BlitBenchmark SOURCES ${CMAKE_CURRENT_LIST_DIR}/BlitBenchmark.cpp
                DEPENDS Camera Textures Shaders GLContext PkgConfig::ORBEL_BENCH_GLES)
if(TARGET BlitBenchmark)
  target_compile_definitions(BlitBenchmark PRIVATE ORBEL_SHADER_SOURCES_DIR="${CMAKE_SOURCE_DIR}/Tools/DemoData/Shaders")
endif()
