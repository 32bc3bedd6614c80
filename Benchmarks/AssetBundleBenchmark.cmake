# 10,000 objects loaded from an asset bundle made from a web file in memory (plain and
# compressed), beside the same serialized file loaded from the data folder.
orbel_benchmark(AssetBundleBenchmark SOURCES "${CMAKE_CURRENT_LIST_DIR}/AssetBundleBenchmark.cpp"
                DEPENDS Loading Serialization SerializedWriter WebFileWriter)
