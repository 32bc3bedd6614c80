orbel_benchmark(HaloBenchmark SOURCES ${CMAKE_CURRENT_LIST_DIR}/HaloBenchmark.cpp DEPENDS Camera)
