# 50 MB downloaded from a local server through the engine's request (the HTTP client pumped as
# the run loop does) beside a plain libcurl transfer of the same bytes. The web view beside the
# requests pauses the player, so the program links the player's start-up and names its classes.
pkg_check_modules(ORBEL_BENCH_CURL REQUIRED IMPORTED_TARGET libcurl)
orbel_benchmark(WebRequestsBenchmark SOURCES "${CMAKE_CURRENT_LIST_DIR}/WebRequestsBenchmark.cpp"
                "${CMAKE_CURRENT_LIST_DIR}/ScriptBenchmarkClasses.cpp"
                DEPENDS WebRequests TestSupportNetwork PkgConfig::ORBEL_BENCH_CURL)
