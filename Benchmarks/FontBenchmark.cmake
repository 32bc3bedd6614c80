# 500 glyphs requested through a dynamic font beside the same FreeType loads and renders alone,
# and the system font map built over catalogued DejaVu copies beside opening each file with
# FreeType.
pkg_check_modules(ORBEL_BENCH_FREETYPE REQUIRED IMPORTED_TARGET freetype2)
orbel_benchmark(FontBenchmark SOURCES ${CMAKE_CURRENT_LIST_DIR}/FontBenchmark.cpp
                DEPENDS Text Textures PkgConfig::ORBEL_BENCH_FREETYPE)
