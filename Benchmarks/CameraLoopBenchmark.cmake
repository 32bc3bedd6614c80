# 1000 small mesh renderers drawn by a camera's frame (cull, render queue, forward path and
# dynamic batching), beside the same squares drawn with plain GL.
orbel_benchmark(CameraLoopBenchmark SOURCES ${CMAKE_CURRENT_LIST_DIR}/CameraLoopBenchmark.cpp
                DEPENDS Camera Renderers Shaders Meshes GfxDevice Scene Serialization GLContext PkgConfig::ORBEL_BENCH_GLES)
