# The download cache's scan of 1,000 entries beside a plain directory walk doing the same reads.
orbel_benchmark(CacheScanBenchmark SOURCES "${CMAKE_CURRENT_LIST_DIR}/CacheScanBenchmark.cpp" DEPENDS WebStreams)
