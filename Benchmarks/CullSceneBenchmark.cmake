orbel_benchmark(CullSceneBenchmark SOURCES ${CMAKE_CURRENT_LIST_DIR}/CullSceneBenchmark.cpp DEPENDS Camera)
