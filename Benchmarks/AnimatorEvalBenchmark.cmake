# A two-layer controller (8 clips of 30 float curves, each layer a 1D blend over four) evaluated
# step after step by the animator runtime, beside the same clips sampled and blended by hand.
orbel_benchmark(AnimatorEvalBenchmark SOURCES "${CMAKE_CURRENT_LIST_DIR}/AnimatorEvalBenchmark.cpp"
                "${CMAKE_SOURCE_DIR}/Runtime/Motivo/Tests/MotivoTestClips.cpp" DEPENDS Motivo Foundation)
if(TARGET AnimatorEvalBenchmark)
  target_include_directories(AnimatorEvalBenchmark PRIVATE "${CMAKE_SOURCE_DIR}/Runtime/Motivo/Tests")
endif()
