# 16 small procedural outputs generated through the substance system (queued, computed by its
# worker, uploaded into procedural textures by the main thread's updates) beside the same outputs
# computed by calling our kit directly and uploaded with plain GL, on the headless ES 3.0 device.
orbel_benchmark(SubstanceBenchmark SOURCES ${CMAKE_CURRENT_LIST_DIR}/SubstanceBenchmark.cpp
                DEPENDS Substance GLContext PkgConfig::ORBEL_BENCH_GLES)
