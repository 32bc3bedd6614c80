pkg_check_modules(ORBEL_BENCH_LIBAV REQUIRED IMPORTED_TARGET libavformat libavcodec libswscale libavutil)
pkg_check_modules(ORBEL_BENCH_VIDEO_GLES REQUIRED IMPORTED_TARGET glesv2)
orbel_benchmark(VideoBenchmark SOURCES ${CMAKE_CURRENT_LIST_DIR}/VideoBenchmark.cpp
                ${CMAKE_SOURCE_DIR}/Platform/Video/Tests/TestMovieWriter.cpp
                DEPENDS Video GLContext PkgConfig::ORBEL_BENCH_LIBAV PkgConfig::ORBEL_BENCH_VIDEO_GLES)
if(TARGET VideoBenchmark)
  # The movie is written by the video tests' writer.
  target_include_directories(VideoBenchmark PRIVATE ${CMAKE_SOURCE_DIR}/Platform/Video/Tests)
endif()
