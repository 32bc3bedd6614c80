orbel_benchmark(AllocatorBenchmark SOURCES ${CMAKE_CURRENT_LIST_DIR}/AllocatorBenchmark.cpp DEPENDS Foundation)
