orbel_benchmark(ShadersBenchmark SOURCES ${CMAKE_CURRENT_LIST_DIR}/ShadersBenchmark.cpp
                DEPENDS Shaders GLContext)
