orbel_benchmark(PassBenchmark SOURCES ${CMAKE_CURRENT_LIST_DIR}/PassBenchmark.cpp
                DEPENDS Shaders GLContext PkgConfig::ORBEL_BENCH_GLES)
