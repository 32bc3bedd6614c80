# 10,000 particles stepped through the particle system component beside a plain-array loop of the
# same work.
orbel_benchmark(ParticleBenchmark SOURCES ${CMAKE_CURRENT_LIST_DIR}/ParticleBenchmark.cpp DEPENDS Particles Scene Serialization)
