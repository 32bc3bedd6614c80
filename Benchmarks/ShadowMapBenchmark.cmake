# A directional light's shadow map of 500 boxes through RenderShadowMap (caster culling, sorted
# caster passes, dynamic batching), beside the same depth-only draws made with plain GL.
orbel_benchmark(ShadowMapBenchmark SOURCES ${CMAKE_CURRENT_LIST_DIR}/ShadowMapBenchmark.cpp
                DEPENDS Camera Renderers Shaders Meshes Textures GfxDevice Scene Serialization GLContext PkgConfig::ORBEL_BENCH_GLES)
