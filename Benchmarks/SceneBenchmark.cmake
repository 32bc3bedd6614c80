orbel_benchmark(SceneBenchmark SOURCES ${CMAKE_CURRENT_LIST_DIR}/SceneBenchmark.cpp DEPENDS Scene)
