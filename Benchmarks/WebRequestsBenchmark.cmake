# 50 MB downloaded from a local server through the engine's request (the HTTP client pumped as
# the run loop does) beside a plain libcurl transfer of the same bytes. The web view beside the
# requests pauses the player, so the program links the player's start-up and names its classes.
pkg_check_modules(ORBEL_BENCH_CURL REQUIRED IMPORTED_TARGET libcurl)
orbel_benchmark(WebRequestsBenchmark SOURCES "${CMAKE_CURRENT_LIST_DIR}/WebRequestsBenchmark.cpp"
                "${CMAKE_SOURCE_DIR}/Platform/Network/Tests/LocalHttpServer.cpp"
                "${CMAKE_CURRENT_LIST_DIR}/ScriptBenchmarkClasses.cpp"
                DEPENDS WebRequests PkgConfig::ORBEL_BENCH_CURL)
if(TARGET WebRequestsBenchmark)
  target_include_directories(WebRequestsBenchmark PRIVATE "${CMAKE_SOURCE_DIR}/Platform/Network/Tests")
endif()
