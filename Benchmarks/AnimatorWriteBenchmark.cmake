# Writing an evaluated 100-bone value set (position, rotation and scale of each bone) into its
# hierarchy with WriteTransformValues, beside a plain loop of the same stores.
orbel_benchmark(AnimatorWriteBenchmark SOURCES ${CMAKE_CURRENT_LIST_DIR}/AnimatorWriteBenchmark.cpp DEPENDS Animator Motivo Scene)
