# The audio update of 100 playing 3D sources beside setting the same channel attributes on the kit
# directly.
orbel_benchmark(AudioSourceBenchmark SOURCES "${CMAKE_CURRENT_LIST_DIR}/AudioSourceBenchmark.cpp"
                "${CMAKE_SOURCE_DIR}/Runtime/Scene/Tests/SceneRuntime.cpp" "${CMAKE_SOURCE_DIR}/Runtime/TestSupport/LogCapture.cpp"
                DEPENDS Sound Audio AudioWriter SerializedWriter Scene)
if(TARGET AudioSourceBenchmark)
  target_include_directories(AudioSourceBenchmark PRIVATE "${CMAKE_SOURCE_DIR}/Runtime/Scene/Tests")
endif()
