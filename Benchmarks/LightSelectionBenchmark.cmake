orbel_benchmark(LightSelectionBenchmark SOURCES ${CMAKE_CURRENT_LIST_DIR}/LightSelectionBenchmark.cpp DEPENDS Camera)
