# 32 decoded Ogg Vorbis channels mixed by the audio kit through a tree of channel groups, beside
# the same channels decoded with libvorbisfile and summed by a plain loop.
pkg_check_modules(ORBEL_BENCH_VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile)
orbel_benchmark(AudioMixBenchmark SOURCES "${CMAKE_CURRENT_LIST_DIR}/AudioMixBenchmark.cpp"
                DEPENDS Audio AudioWriter PkgConfig::ORBEL_BENCH_VORBISFILE)
