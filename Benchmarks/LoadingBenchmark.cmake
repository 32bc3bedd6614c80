# A file of 100,000 objects read on a loading thread and integrated by the main thread in
# per-frame budgets, beside reading the same objects on the main thread.
orbel_benchmark(LoadingBenchmark SOURCES "${CMAKE_CURRENT_LIST_DIR}/LoadingBenchmark.cpp"
                DEPENDS Serialization SerializedWriter)
