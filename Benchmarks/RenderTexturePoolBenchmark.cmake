orbel_benchmark(RenderTexturePoolBenchmark SOURCES ${CMAKE_CURRENT_LIST_DIR}/RenderTexturePoolBenchmark.cpp
                DEPENDS Textures GfxDevice GLContext PkgConfig::ORBEL_BENCH_GLES)
