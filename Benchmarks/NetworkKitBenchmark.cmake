pkg_check_modules(ORBEL_BENCH_ENET REQUIRED IMPORTED_TARGET libenet)
orbel_benchmark(NetworkKitBenchmark SOURCES ${CMAKE_CURRENT_LIST_DIR}/NetworkKitBenchmark.cpp
                DEPENDS NetworkKit Foundation PkgConfig::ORBEL_BENCH_ENET)
