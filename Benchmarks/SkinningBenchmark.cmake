# 64 skinned mesh renderers of 2,000 four-bone vertices with normals and tangents skinned by the
# frame's pass on the job workers, beside the landed kernel over the same meshes on one thread.
orbel_benchmark(SkinningBenchmark SOURCES ${CMAKE_CURRENT_LIST_DIR}/SkinningBenchmark.cpp
                DEPENDS Renderers Meshes GfxDevice Scene Serialization GLContext PkgConfig::ORBEL_BENCH_GLES)
