orbel_benchmark(VertexBufferBenchmark SOURCES ${CMAKE_CURRENT_LIST_DIR}/VertexBufferBenchmark.cpp
                DEPENDS GfxDevice GLContext PkgConfig::ORBEL_BENCH_GLES)
