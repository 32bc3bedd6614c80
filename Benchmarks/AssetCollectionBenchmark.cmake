# One unused-asset collection over 100,000 objects beside a plain mark-and-sweep of the same
# graph in arrays.
orbel_benchmark(AssetCollectionBenchmark SOURCES "${CMAKE_CURRENT_LIST_DIR}/AssetCollectionBenchmark.cpp"
                DEPENDS Player)
