# One update of 10,000 particles colliding with the world through the cache (and exactly), beside
# casting all their paths through the physics queries alone.
if(ORBEL_BUILD_BENCHMARKS)
  orbel_benchmark(ParticleCollisionBenchmark SOURCES "${CMAKE_CURRENT_LIST_DIR}/ParticleCollisionBenchmark.cpp"
                  DEPENDS Particles Physics Scene Serialization)
endif()
