# One frame of the older particle components over 16,250 particles (emitter, animator, the
# renderer's quads) beside plain loops doing the same.
orbel_benchmark(LegacyParticleBenchmark SOURCES ${CMAKE_CURRENT_LIST_DIR}/LegacyParticleBenchmark.cpp DEPENDS LegacyParticles Scene)
