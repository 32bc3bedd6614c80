orbel_benchmark(MeshBenchmark SOURCES ${CMAKE_CURRENT_LIST_DIR}/MeshBenchmark.cpp
                DEPENDS Meshes GfxDevice GLContext PkgConfig::ORBEL_BENCH_GLES)
