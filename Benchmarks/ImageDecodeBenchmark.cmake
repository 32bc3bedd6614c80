pkg_check_modules(ORBEL_BENCH_PNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(ORBEL_BENCH_JPEG REQUIRED IMPORTED_TARGET libjpeg)
orbel_benchmark(ImageDecodeBenchmark SOURCES ${CMAKE_CURRENT_LIST_DIR}/ImageDecodeBenchmark.cpp
                DEPENDS Textures PkgConfig::ORBEL_BENCH_PNG PkgConfig::ORBEL_BENCH_JPEG TestSupportImages)
# The images are written by the test fixtures' generator (TestSupportImages).
