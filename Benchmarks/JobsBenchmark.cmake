orbel_benchmark(JobsBenchmark SOURCES "${CMAKE_CURRENT_LIST_DIR}/JobsBenchmark.cpp" DEPENDS Foundation)
