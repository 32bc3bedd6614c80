# A run of 1000 small mesh renderers drawn through the mesh renderer's queue-run drawing, merged
# and one by one, beside the same draws made with plain GL.
orbel_benchmark(RendererBenchmark SOURCES ${CMAKE_CURRENT_LIST_DIR}/RendererBenchmark.cpp
                DEPENDS Renderers Meshes GfxDevice Scene Serialization GLContext PkgConfig::ORBEL_BENCH_GLES)
