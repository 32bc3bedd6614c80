# One frame of a ride on the game's Level01 (its scripts, one physics step, the loop's own work),
# headless on a stepped clock, in turn with the same physics steps and script calls made directly
# (the runtime's invoke, the physics library's step); the loop benchmark's idle frame beside it
# compares the engine with itself.
if(ORBEL_BUILD_BENCHMARKS AND TARGET GameScriptsAssembly)
  pkg_check_modules(MONO_RIDE_BENCH REQUIRED IMPORTED_TARGET mono-2)
  pkg_check_modules(BULLET_RIDE_BENCH REQUIRED IMPORTED_TARGET bullet)
  # The native functions the game's scripts import (the screen recorder's, Game Center's).
  include("${CMAKE_SOURCE_DIR}/Runtime/Mono/NativeEntries.cmake")
  set(_ride_entries "${CMAKE_CURRENT_BINARY_DIR}/RideBenchmarkNativeEntries.gen.cpp")
  orbel_native_entry_table("${_ride_entries}" kRideBenchmarkNativeEntries
                           ASSEMBLIES "${ORBEL_DATA_DIR}/Managed/OrbelEngine.dll" "${ORBEL_DATA_DIR}/Managed/GameScripts.dll"
                           DEPENDS OrbelEngineAssembly GameScriptsAssembly)
  orbel_benchmark(RideFrameBenchmark
                  SOURCES "${CMAKE_CURRENT_SOURCE_DIR}/RideFrameBenchmark.cpp" "${CMAKE_SOURCE_DIR}/Classes/RegisterNativeEngineClasses.cpp"
                          "${CMAKE_SOURCE_DIR}/Classes/RegisterCoreEngineClasses.cpp" "${_ride_entries}"
                  DEPENDS Mono OrbelScriptBindings Player Physics Physics2D Navigation Animation Animator Sound Audio Renderers Sprites UI Particles LegacyParticles
                          Substance Text Camera Shaders Meshes Textures Input Loading Preferences GameView GLContext GfxDevice Social
                          WebRequests ScreenRecorder PkgConfig::MONO_RIDE_BENCH PkgConfig::BULLET_RIDE_BENCH)
  target_include_directories(RideFrameBenchmark PRIVATE "${CMAKE_SOURCE_DIR}/Classes")
  target_compile_definitions(RideFrameBenchmark PRIVATE ORBEL_GAME_DATA_DIR="${ORBEL_GAME_DATA_DIR}")
  add_dependencies(RideFrameBenchmark OrbelGameData)
endif()
