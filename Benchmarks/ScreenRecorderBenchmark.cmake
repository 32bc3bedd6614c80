pkg_check_modules(ORBEL_BENCH_RECORDER_LIBS REQUIRED IMPORTED_TARGET libavformat libavcodec libswscale libavutil glesv2)
orbel_benchmark(ScreenRecorderBenchmark SOURCES ${CMAKE_CURRENT_LIST_DIR}/ScreenRecorderBenchmark.cpp
                DEPENDS ScreenRecorder GLContext PkgConfig::ORBEL_BENCH_RECORDER_LIBS)
