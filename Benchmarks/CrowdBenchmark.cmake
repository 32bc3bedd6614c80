# One crowd update of 500 moving agents with the per-agent passes in slices on the engine's
# workers, beside the same update with every pass on one slice on the calling thread.
orbel_benchmark(CrowdBenchmark SOURCES ${CMAKE_CURRENT_LIST_DIR}/CrowdBenchmark.cpp DEPENDS Navigation NavMeshWriter)
