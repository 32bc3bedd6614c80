# 1000 sprite renderers of one quad drawn as one run of the render queue through the sprite
# renderer's batches, beside the same quads moved, uploaded and drawn with plain GL.
orbel_benchmark(SpriteBenchmark SOURCES ${CMAKE_CURRENT_LIST_DIR}/SpriteBenchmark.cpp
                DEPENDS Sprites Renderers GfxDevice Scene Serialization GLContext PkgConfig::ORBEL_BENCH_GLES)
