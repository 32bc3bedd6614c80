# Moving the roots of many small hierarchies and reading every world position, beside the same
# arithmetic on plain arrays.
orbel_benchmark(TransformBenchmark SOURCES ${CMAKE_CURRENT_LIST_DIR}/TransformBenchmark.cpp DEPENDS Scene Serialization)
