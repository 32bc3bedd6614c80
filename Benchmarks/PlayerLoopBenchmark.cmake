# The player loop's own cost per frame on the demo's first level, headless, beside the same frame's work
# called directly.
orbel_benchmark(PlayerLoopBenchmark
                SOURCES "${CMAKE_CURRENT_LIST_DIR}/PlayerLoopBenchmark.cpp" "${CMAKE_SOURCE_DIR}/Classes/RegisterCoreEngineClasses.cpp"
                DEPENDS Player DemoDataWriter Input Shaders)
if(TARGET PlayerLoopBenchmark)
  target_include_directories(PlayerLoopBenchmark PRIVATE "${CMAKE_SOURCE_DIR}/Classes")
endif()
