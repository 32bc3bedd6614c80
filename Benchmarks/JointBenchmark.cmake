# 50 chains of 10 hinged bodies stepped through the engine, beside the same bodies and hinges
# stepped in the library directly.
if(ORBEL_BUILD_BENCHMARKS)
  pkg_check_modules(BULLET_BENCH REQUIRED IMPORTED_TARGET bullet)
  orbel_benchmark(JointBenchmark SOURCES "${CMAKE_CURRENT_LIST_DIR}/JointBenchmark.cpp"
                  DEPENDS Physics Scene Serialization PkgConfig::BULLET_BENCH)
endif()
