orbel_benchmark(ObjectModelBenchmark SOURCES ${CMAKE_CURRENT_LIST_DIR}/ObjectModelBenchmark.cpp DEPENDS ObjectModel)
