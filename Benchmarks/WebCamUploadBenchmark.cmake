# A 640 x 480 BGRA camera frame shown by a webcam texture (flipped into its buffer, edge repeated,
# converted and uploaded as a sub-image of the 1024 x 512 texture) beside, in turn, a raw one-pass
# flip and reorder to RGBA and glTexSubImage2D of the same frame, on the headless ES 3.0 device.
orbel_benchmark(WebCamUploadBenchmark SOURCES ${CMAKE_CURRENT_LIST_DIR}/WebCamUploadBenchmark.cpp
                DEPENDS VideoTextures Textures GLContext PkgConfig::ORBEL_BENCH_GLES)
