# The motion modules (velocity, force, wind, speed limit, spin) over 10,000 particles beside
# plain loops over arrays of structures doing the same arithmetic.
orbel_benchmark(ParticleMotionBenchmark SOURCES ${CMAKE_CURRENT_LIST_DIR}/ParticleMotionBenchmark.cpp DEPENDS Particles)
