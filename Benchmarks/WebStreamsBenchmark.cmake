# A 20 MB web file through the decoding stream beside liblzma decoding it into one buffer, and
# the engine's CRC-32 beside zlib's.
find_package(ZLIB REQUIRED)
pkg_check_modules(ORBEL_BENCH_LZMA REQUIRED IMPORTED_TARGET liblzma)
orbel_benchmark(WebStreamsBenchmark SOURCES "${CMAKE_CURRENT_LIST_DIR}/WebStreamsBenchmark.cpp"
                DEPENDS WebStreams WebFileWriter ZLIB::ZLIB PkgConfig::ORBEL_BENCH_LZMA)
