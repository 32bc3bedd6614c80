orbel_benchmark(CullingBenchmark SOURCES ${CMAKE_CURRENT_LIST_DIR}/CullingBenchmark.cpp DEPENDS Foundation)
