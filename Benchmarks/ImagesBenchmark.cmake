orbel_benchmark(ImagesBenchmark SOURCES ${CMAKE_CURRENT_LIST_DIR}/ImagesBenchmark.cpp DEPENDS Images Foundation)
