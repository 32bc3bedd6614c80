# 200 animation components, each blending two playing states of 20 bone rotation curves, beside
# the same curves evaluated by AnimationCurve::Evaluate in a plain loop.
orbel_benchmark(AnimationBenchmark SOURCES ${CMAKE_CURRENT_LIST_DIR}/AnimationBenchmark.cpp DEPENDS Animation Scene Serialization)
