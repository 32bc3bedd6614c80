# A 20,000-triangle mesh cooked into a collision mesh and cast at through the engine's mesh
# collider, beside the library's own shape built from the same arrays and its ray test.
if(ORBEL_BUILD_BENCHMARKS)
  pkg_check_modules(BULLET_BENCH REQUIRED IMPORTED_TARGET bullet)
  orbel_benchmark(MeshColliderBenchmark SOURCES "${CMAKE_CURRENT_LIST_DIR}/MeshColliderBenchmark.cpp"
                  DEPENDS Physics Meshes Scene Serialization PkgConfig::BULLET_BENCH)
endif()
