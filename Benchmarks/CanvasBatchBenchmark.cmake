# 1,000 UI quads of 10 materials batched by the canvas's batch builder (draw layers, sort, split,
# one mesh with a sub-mesh per batch), beside copying their vertices into one mesh unsorted.
orbel_benchmark(CanvasBatchBenchmark SOURCES ${CMAKE_CURRENT_LIST_DIR}/CanvasBatchBenchmark.cpp
                DEPENDS UI Meshes Textures Scene Serialization ObjectModel Foundation)
