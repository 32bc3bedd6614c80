orbel_benchmark(TextureUploadBenchmark SOURCES ${CMAKE_CURRENT_LIST_DIR}/TextureUploadBenchmark.cpp
                DEPENDS GfxDevice GLContext PkgConfig::ORBEL_BENCH_GLES)
