# 100 character controllers moved once a frame over a level of 500 boxes through the engine,
# beside the same sweeps issued to the library directly.
if(ORBEL_BUILD_BENCHMARKS)
  pkg_check_modules(BULLET_BENCH REQUIRED IMPORTED_TARGET bullet)
  orbel_benchmark(ControllerBenchmark SOURCES "${CMAKE_CURRENT_LIST_DIR}/ControllerBenchmark.cpp"
                  DEPENDS Physics Scene Serialization PkgConfig::BULLET_BENCH)
endif()
