# Reading a file of many small objects through the persistent manager, beside a plain read().
orbel_benchmark(SerializationBenchmark SOURCES "${CMAKE_CURRENT_LIST_DIR}/SerializationBenchmark.cpp"
                DEPENDS Serialization SerializedWriter)
