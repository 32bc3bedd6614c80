# The particle renderer's quads of one chunk against a plain loop writing the same vertices.
orbel_benchmark(ParticleQuadBenchmark SOURCES ${CMAKE_CURRENT_LIST_DIR}/ParticleQuadBenchmark.cpp DEPENDS Particles)
