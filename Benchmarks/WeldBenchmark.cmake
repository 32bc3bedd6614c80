orbel_benchmark(WeldBenchmark SOURCES ${CMAKE_CURRENT_LIST_DIR}/WeldBenchmark.cpp DEPENDS VertexData)
