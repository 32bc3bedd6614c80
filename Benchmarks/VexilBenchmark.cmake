orbel_benchmark(VexilBenchmark SOURCES ${CMAKE_CURRENT_LIST_DIR}/VexilBenchmark.cpp DEPENDS Shaders)
if(TARGET VexilBenchmark)
  target_compile_definitions(VexilBenchmark PRIVATE ORBEL_SHADER_SOURCES_DIR="${CMAKE_SOURCE_DIR}/Tools/DemoData/Shaders")
endif()
