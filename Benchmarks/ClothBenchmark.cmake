# 16 cloths of 32 x 32 cells stepped through the engine beside the same soft bodies in the library
# directly, and the skinned cloths' scenes stepped on job threads beside one scene on one thread.
if(ORBEL_BUILD_BENCHMARKS)
  pkg_check_modules(BULLET_CLOTH_BENCH REQUIRED IMPORTED_TARGET bullet)
  orbel_benchmark(ClothBenchmark SOURCES "${CMAKE_CURRENT_LIST_DIR}/ClothBenchmark.cpp"
                  DEPENDS Physics Scene Serialization Meshes Renderers PkgConfig::BULLET_CLOTH_BENCH)
endif()
