# A two-layer controller (8 clips of 30 float curves, each layer a 1D blend over four) evaluated
# step after step by the animator runtime and the same clips sampled and blended by hand, in turn.
orbel_benchmark(AnimatorEvalBenchmark SOURCES "${CMAKE_CURRENT_LIST_DIR}/AnimatorEvalBenchmark.cpp" DEPENDS Motivo Foundation TestSupportMotivo)
