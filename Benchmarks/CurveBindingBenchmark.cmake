# Binding 20 legacy clips of 50 rotation curves onto a 50-bone rig, beside the raw lookups of the
# same paths by Transform::FindByPath and through a hash map of path to transform.
orbel_benchmark(CurveBindingBenchmark SOURCES ${CMAKE_CURRENT_LIST_DIR}/CurveBindingBenchmark.cpp DEPENDS Animation Scene Serialization)
