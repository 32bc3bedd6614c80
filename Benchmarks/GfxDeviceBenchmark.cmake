pkg_check_modules(ORBEL_BENCH_GLES REQUIRED IMPORTED_TARGET glesv2)
orbel_benchmark(GfxDeviceBenchmark SOURCES ${CMAKE_CURRENT_LIST_DIR}/GfxDeviceBenchmark.cpp
                DEPENDS GfxDevice GLContext PkgConfig::ORBEL_BENCH_GLES)
