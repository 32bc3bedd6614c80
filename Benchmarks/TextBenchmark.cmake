orbel_benchmark(TextBenchmark SOURCES ${CMAKE_CURRENT_LIST_DIR}/TextBenchmark.cpp DEPENDS Foundation)
