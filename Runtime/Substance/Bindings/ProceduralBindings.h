#pragma once
// Native side of OrbelEngine.ProceduralMaterial and ProceduralTexture: inputs by name under the
// substance system's input lock, rebuilds and their wait, the processor usage, the generated
// textures and the pixel blocks of readable materials' raw outputs.
#include "Foundation/Math/Color.h"
#include "Foundation/Math/Vector4.h"
#include "Mono/ScriptingTypes.h"

#include <string>

class ProceduralMaterial;
class ProceduralTexture;
class Texture2D;

// A new ProceduralPropertyDescription array, one record per input in input order.
ScriptingArrayPtr ScriptProceduralMaterial_GetPropertyDescriptions(ProceduralMaterial* self);
bool ScriptProceduralMaterial_HasProperty(ProceduralMaterial* self, const std::string& name);
bool ScriptProceduralMaterial_GetBoolean(ProceduralMaterial* self, const std::string& name);
void ScriptProceduralMaterial_SetBoolean(ProceduralMaterial* self, const std::string& name, bool value);
float ScriptProceduralMaterial_GetFloat(ProceduralMaterial* self, const std::string& name);
void ScriptProceduralMaterial_SetFloat(ProceduralMaterial* self, const std::string& name, float value);
Vector4f ScriptProceduralMaterial_GetVector(ProceduralMaterial* self, const std::string& name);
void ScriptProceduralMaterial_SetVector(ProceduralMaterial* self, const std::string& name, const Vector4f* value);
ColorRGBAf ScriptProceduralMaterial_GetColor(ProceduralMaterial* self, const std::string& name);
void ScriptProceduralMaterial_SetColor(ProceduralMaterial* self, const std::string& name, const ColorRGBAf* value);
int ScriptProceduralMaterial_GetEnum(ProceduralMaterial* self, const std::string& name);
void ScriptProceduralMaterial_SetEnum(ProceduralMaterial* self, const std::string& name, int index);
Texture2D* ScriptProceduralMaterial_GetTexture(ProceduralMaterial* self, const std::string& name);
void ScriptProceduralMaterial_SetTexture(ProceduralMaterial* self, const std::string& name, Texture2D* texture);
bool ScriptProceduralMaterial_IsPropertyCached(ProceduralMaterial* self, const std::string& name);
void ScriptProceduralMaterial_CacheProperty(ProceduralMaterial* self, const std::string& name, bool cached);
void ScriptProceduralMaterial_ClearCache(ProceduralMaterial* self);
void ScriptProceduralMaterial_RebuildTextures(ProceduralMaterial* self);
void ScriptProceduralMaterial_RebuildTexturesImmediately(ProceduralMaterial* self);
// Queued, being generated, waiting to be linked or to be uploaded.
bool ScriptProceduralMaterial_IsProcessing(ProceduralMaterial* self);
void ScriptProceduralMaterial_StopRebuilds();
// 0 before the substance system exists, and setting it then changes nothing.
int ScriptProceduralMaterial_GetProcessorUsage();
void ScriptProceduralMaterial_SetProcessorUsage(int usage);
// A new Texture array of the material's generated textures in list order (a lost one is null).
ScriptingArrayPtr ScriptProceduralMaterial_GetGeneratedTextures(ProceduralMaterial* self);
ProceduralTexture* ScriptProceduralMaterial_GetGeneratedTexture(ProceduralMaterial* self, const std::string& name);

int ScriptProceduralTexture_GetOutputType(ProceduralTexture* self);
ProceduralMaterial* ScriptProceduralTexture_GetMaterial(ProceduralTexture* self);
bool ScriptProceduralTexture_HasBeenGenerated(ProceduralTexture* self);
ScriptingArrayPtr ScriptProceduralTexture_GetPixels32(ProceduralTexture* self, int x, int y, int blockWidth, int blockHeight);
