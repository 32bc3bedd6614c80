# A 513 x 513 heightmap cast at through the engine's terrain collider, beside the library's own
# height field shape built from the same samples and its ray test.
if(ORBEL_BUILD_BENCHMARKS)
  pkg_check_modules(BULLET_BENCH REQUIRED IMPORTED_TARGET bullet)
  orbel_benchmark(TerrainColliderBenchmark SOURCES "${CMAKE_CURRENT_LIST_DIR}/TerrainColliderBenchmark.cpp"
                  DEPENDS Terrain Physics Scene Serialization PkgConfig::BULLET_BENCH)
endif()
