# Rebuilding a 64-point concave polygon collider's pieces, beside the GLU tessellation of the same path alone.
if(ORBEL_BUILD_BENCHMARKS)
  find_package(box2d CONFIG REQUIRED)
  pkg_check_modules(ORBEL_GLU REQUIRED IMPORTED_TARGET glu)
  orbel_benchmark(PolygonCollider2DBenchmark SOURCES "${CMAKE_CURRENT_LIST_DIR}/PolygonCollider2DBenchmark.cpp"
                  DEPENDS Physics2D Physics Scene Serialization box2d::box2d PkgConfig::ORBEL_GLU)
endif()
