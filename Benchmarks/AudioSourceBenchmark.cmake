# The audio update of 100 playing 3D sources beside setting the same channel attributes on the kit
# directly.
orbel_benchmark(AudioSourceBenchmark SOURCES "${CMAKE_CURRENT_LIST_DIR}/AudioSourceBenchmark.cpp"
                DEPENDS Sound Audio AudioWriter SerializedWriter Scene TestSupportScene)
