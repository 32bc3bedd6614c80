pkg_check_modules(ORBEL_BENCH_LIBAV REQUIRED IMPORTED_TARGET libavformat libavcodec libswscale libavutil)
pkg_check_modules(ORBEL_BENCH_VIDEO_GLES REQUIRED IMPORTED_TARGET glesv2)
# The movie is written by the video tests' writer (TestSupportVideo).
orbel_benchmark(VideoBenchmark SOURCES ${CMAKE_CURRENT_LIST_DIR}/VideoBenchmark.cpp
                DEPENDS Video GLContext TestSupportVideo PkgConfig::ORBEL_BENCH_LIBAV PkgConfig::ORBEL_BENCH_VIDEO_GLES)
