# State packing of 1,000 Transform views in delta mode through the packer, beside the same bits
# written by hand.
orbel_benchmark(NetworkStateBenchmark SOURCES ${CMAKE_CURRENT_LIST_DIR}/NetworkStateBenchmark.cpp
                DEPENDS Networking NetworkKit Foundation)
