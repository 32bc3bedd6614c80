# Triangulating the outlines of 128 x 128 separate dots (a tight sprite mesh past 65,535 vertices),
# beside the same outlines handed to the tessellator as one polygon; their tracing beside one pass
# over the pixels.
pkg_check_modules(ORBEL_BENCH_GLU REQUIRED IMPORTED_TARGET glu)
orbel_benchmark(SpriteTessellationBenchmark SOURCES ${CMAKE_CURRENT_LIST_DIR}/SpriteTessellationBenchmark.cpp
                DEPENDS Sprites PkgConfig::ORBEL_BENCH_GLU)
