# A 200-curve muscle clip (100 streamed, 100 dense) sampled at 1,000 times by the animator
# runtime, beside the same curves as keyframe curves evaluated one by one.
orbel_benchmark(MotivoClipBenchmark SOURCES "${CMAKE_CURRENT_LIST_DIR}/MotivoClipBenchmark.cpp" DEPENDS Motivo Foundation TestSupportMotivo)
