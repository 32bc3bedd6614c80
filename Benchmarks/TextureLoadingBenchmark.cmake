orbel_benchmark(TextureLoadingBenchmark SOURCES ${CMAKE_CURRENT_LIST_DIR}/TextureLoadingBenchmark.cpp
                DEPENDS Textures Serialization SerializedWriter GfxDevice GLContext PkgConfig::ORBEL_BENCH_GLES)
