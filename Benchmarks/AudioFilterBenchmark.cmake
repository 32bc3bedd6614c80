# One second of a tone through the kit's low-pass, echo and SFX reverb units, beside OpenAL Soft
# rendering the same EAX reverb alone on a loopback device.
pkg_check_modules(ORBEL_BENCH_OPENAL REQUIRED IMPORTED_TARGET openal)
orbel_benchmark(AudioFilterBenchmark SOURCES "${CMAKE_CURRENT_LIST_DIR}/AudioFilterBenchmark.cpp"
                DEPENDS Audio AudioWriter PkgConfig::ORBEL_BENCH_OPENAL)
