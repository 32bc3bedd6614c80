# The tree renderer's per-frame pass over 10,000 trees (distances, the spatial tree's walk,
# batches, the near billboard mesh, the mesh trees' properties) beside a plain loop making the
# same distance and frustum decisions.
orbel_benchmark(TreeRenderBenchmark SOURCES "${CMAKE_CURRENT_LIST_DIR}/TreeRenderBenchmark.cpp"
                DEPENDS Terrain Physics Camera Renderers Shaders Meshes GfxDevice Textures Scene Serialization GLContext)
