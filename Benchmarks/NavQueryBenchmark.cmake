# A path search corner to corner across a 64 x 64-tile mesh (four polygons a tile) through the
# mesh query, beside a plain A* over the same polygon graph with the same costs and heuristic: the
# goal's closest point on each polygon's edges and the surface height there, read from the tile's
# arrays once per polygon reached. A second pair's plain A* clamps the goal to each square's
# bounds instead: a floor for the heuristic.
orbel_benchmark(NavQueryBenchmark SOURCES ${CMAKE_CURRENT_LIST_DIR}/NavQueryBenchmark.cpp DEPENDS Navigation NavMeshWriter)
