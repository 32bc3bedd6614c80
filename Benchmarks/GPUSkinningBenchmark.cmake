orbel_benchmark(GPUSkinningBenchmark SOURCES ${CMAKE_CURRENT_LIST_DIR}/GPUSkinningBenchmark.cpp
                DEPENDS GfxDevice GLContext PkgConfig::ORBEL_BENCH_GLES)
