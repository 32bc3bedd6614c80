# 500 animators of a two-layer controller stepped and written by the animator manager's pass, one
# job per animator on four worker threads, beside the same pass with every job run in one thread;
# and the human write pass (retarget, IK, write) of 100 humanoids the same two ways.
# The controller and its clips are stored and read back as a level reads them (the animator tests'
# writers). Beside: one such animator recording 1,000 frames, and memcpy of the same images.
orbel_benchmark(AnimatorBenchmark SOURCES "${CMAKE_CURRENT_LIST_DIR}/AnimatorBenchmark.cpp"
                DEPENDS Animator Motivo Animation Scene SerializedWriter TestSupportScene TestSupportMotivo TestSupportAnimator
                        GTest::gtest ZLIB::ZLIB)
