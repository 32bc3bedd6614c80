orbel_benchmark(MathBenchmark SOURCES ${CMAKE_CURRENT_LIST_DIR}/MathBenchmark.cpp DEPENDS Foundation)
