# One 2D physics step of 1,000 boxes and circles through the engine, beside the same world on Box2D alone.
if(ORBEL_BUILD_BENCHMARKS)
  find_package(box2d CONFIG REQUIRED)
  orbel_benchmark(Physics2DBenchmark SOURCES "${CMAKE_CURRENT_LIST_DIR}/Physics2DBenchmark.cpp"
                  DEPENDS Physics2D Physics Scene Serialization box2d::box2d)
endif()
