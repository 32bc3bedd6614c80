#pragma once
// The global managers mainData holds, made with their defaults and configured for the folder
// (DemoManagers.cpp). Internal to the builder's library.

class LocalizationAssets;
class MaterialAssets;
class MeshAssets;
class Object;
class PrefabAssets;
class ScriptAssets;
class ShaderAssets;
struct DemoDataOptions;

// A manager with its defaults, not woken: waking would run its start-up work (the script host's
// manager would load assemblies).
Object* MakeManager(int classID);

// The manager's settings for the folder: the player's and build settings from the options, the
// script host's assemblies and scripts, the shaders' mapper and settings, the ride controls' input
// axes and the resources (meshes, the localisation table, the rider's dress, the prefabs).
void Configure(Object& manager, const DemoDataOptions& options, const ScriptAssets& scripts, const ShaderAssets& shaders,
               const MeshAssets& meshes, const LocalizationAssets* localization, const MaterialAssets* materials,
               const PrefabAssets* prefabs = nullptr);
