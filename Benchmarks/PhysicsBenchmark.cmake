# One physics step of 1,000 bodies through the engine, beside the same scene on the library alone.
if(ORBEL_BUILD_BENCHMARKS)
  pkg_check_modules(BULLET_BENCH REQUIRED IMPORTED_TARGET bullet)
  orbel_benchmark(PhysicsBenchmark SOURCES "${CMAKE_CURRENT_LIST_DIR}/PhysicsBenchmark.cpp"
                  DEPENDS Physics Scene Serialization PkgConfig::BULLET_BENCH)
endif()
