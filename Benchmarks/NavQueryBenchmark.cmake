# A path search corner to corner across a 64 x 64-tile mesh (four polygons a tile) through the
# mesh query, beside a plain A* over the same polygon graph with the same costs and heuristic
# values (its heuristic reads each square's bounds: a floor).
orbel_benchmark(NavQueryBenchmark SOURCES ${CMAKE_CURRENT_LIST_DIR}/NavQueryBenchmark.cpp DEPENDS Navigation NavMeshWriter)
