# A layout and a repaint pass of 500 control-ID requests of one GUI client beside a plain array
# lookup of the same hints.
if(ORBEL_BUILD_BENCHMARKS)
  orbel_benchmark(ControlIDBenchmark SOURCES "${CMAKE_CURRENT_SOURCE_DIR}/ControlIDBenchmark.cpp" DEPENDS IMGUI)
endif()
