# 1000 small mesh renderers drawn by a camera's frame (cull, render queue, forward path and
# dynamic batching), beside the same squares drawn with plain GL: on the ES 3.0 device, and on the
# ES 2.0 device with the raw side in GLSL ES 1.0.
orbel_benchmark(CameraLoopBenchmark SOURCES ${CMAKE_CURRENT_LIST_DIR}/CameraLoopBenchmark.cpp
                DEPENDS Camera Renderers Shaders Meshes GfxDevice Scene Serialization GLContext PkgConfig::ORBEL_BENCH_GLES)
orbel_benchmark(CameraLoopBenchmarkES2 SOURCES ${CMAKE_CURRENT_LIST_DIR}/CameraLoopBenchmark.cpp
                DEPENDS Camera Renderers Shaders Meshes GfxDevice Scene Serialization GLContext PkgConfig::ORBEL_BENCH_GLES)
if(TARGET CameraLoopBenchmarkES2)
  target_compile_definitions(CameraLoopBenchmarkES2 PRIVATE ORBEL_BENCH_GL_LEVEL=2)
endif()
