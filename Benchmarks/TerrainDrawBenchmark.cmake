# A camera's frame over a 1025 x 1025 terrain (cull, stitching, node renderers and their draws)
# beside the same patches drawn from prebuilt buffers with plain GL.
orbel_benchmark(TerrainDrawBenchmark SOURCES "${CMAKE_CURRENT_LIST_DIR}/TerrainDrawBenchmark.cpp"
                DEPENDS Terrain Physics Camera Renderers Shaders Meshes GfxDevice Textures Scene Serialization GLContext PkgConfig::ORBEL_BENCH_GLES)
