# A 640 x 480 camera frame shown by a webcam texture (flipped into its buffer, edge repeated,
# uploaded as a sub-image of the 1024 x 512 texture) beside a raw row-by-row memcpy and
# glTexSubImage2D of the same frame, on the headless ES 3.0 device.
orbel_benchmark(WebCamUploadBenchmark SOURCES ${CMAKE_CURRENT_LIST_DIR}/WebCamUploadBenchmark.cpp
                DEPENDS VideoTextures Textures GLContext PkgConfig::ORBEL_BENCH_GLES)
