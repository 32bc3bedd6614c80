#pragma once
// Native side of OrbelEngine.Shader (with the global shader state), OrbelEngine.Material and
// OrbelEngine.MaterialPropertyBlock, and the pass a script set for its own drawing.
#include "Foundation/Math/Color.h"
#include "Foundation/Math/Matrix4x4.h"
#include "Foundation/Math/Vector2.h"
#include "Foundation/Math/Vector4.h"
#include "Mono/ScriptingTypes.h"

#include <string>
#include <vector>

class Material;
class MaterialPropertyBlock;
class Shader;
class Texture;
class VertexChannelBinding;

// What the last Material.SetPass that reached the pass set-up left for the script drawing calls:
// the material's shader as stored (instance ID, 0 for none) and the channel binding the set-up
// gave (null when it failed). Both are empty before any script runs. The drawing calls check
// that the shader still exists before they use the binding.
struct ScriptSetPassState
{
    int shaderInstanceID = 0;
    const VertexChannelBinding* channels = nullptr;
};
ScriptSetPassState& GetScriptSetPassState();
// The binding of the last recorded pass while its shader exists; else the message is logged as an
// error and the answer is null.
const VertexChannelBinding* GetScriptSetPassChannels(const char* missingMessage);

// ---- Shader
Shader* ScriptShader_Find(ScriptingObjectPtr name);
Shader* ScriptShader_FindBuiltin(ScriptingObjectPtr name);
// A keyword the registry has no room for changes nothing.
void ScriptShader_EnableKeyword(const std::string& keyword);
void ScriptShader_DisableKeyword(const std::string& keyword);
void ScriptShader_SetGlobalColor(int nameID, const ColorRGBAf* color);
void ScriptShader_SetGlobalFloat(int nameID, float value);
void ScriptShader_SetGlobalTexture(int nameID, Texture* texture);
void ScriptShader_SetGlobalMatrix(int nameID, const Matrix4x4f* matrix);
void ScriptShader_SetGlobalTexGenMode(ScriptingObjectPtr propertyName, int mode);
// Empty (or null) names are refused with an error, the property's first.
void ScriptShader_SetGlobalTextureMatrixName(ScriptingObjectPtr propertyName, ScriptingObjectPtr matrixName);
// A null buffer, or one without its native record, binds none.
void ScriptShader_SetGlobalBuffer(ScriptingObjectPtr propertyName, ScriptingObjectPtr buffer);
int ScriptShader_PropertyToID(ScriptingObjectPtr name);
void ScriptShader_WarmupAllShaders();

// ---- Material
void ScriptMaterial_SetColor(Material* self, int nameID, const ColorRGBAf* color);
ColorRGBAf ScriptMaterial_GetColor(Material* self, int nameID);
void ScriptMaterial_SetTexture(Material* self, int nameID, Texture* texture);
Texture* ScriptMaterial_GetTexture(Material* self, int nameID);
void ScriptMaterial_GetTextureOffset(Material* self, ScriptingObjectPtr propertyName, Vector2f* output);
void ScriptMaterial_GetTextureScale(Material* self, ScriptingObjectPtr propertyName, Vector2f* output);
void ScriptMaterial_SetTextureOffset(Material* self, ScriptingObjectPtr propertyName, const Vector2f* offset);
void ScriptMaterial_SetTextureScale(Material* self, ScriptingObjectPtr propertyName, const Vector2f* scale);
void ScriptMaterial_SetMatrix(Material* self, int nameID, const Matrix4x4f* matrix);
Matrix4x4f ScriptMaterial_GetMatrix(Material* self, int nameID);
void ScriptMaterial_SetFloat(Material* self, int nameID, float value);
float ScriptMaterial_GetFloat(Material* self, int nameID);
void ScriptMaterial_SetBuffer(Material* self, ScriptingObjectPtr propertyName, ScriptingObjectPtr buffer);
bool ScriptMaterial_HasProperty(Material* self, int nameID);
std::string ScriptMaterial_GetTag(Material* self, const std::string& tag, bool searchFallbacks, const std::string& defaultValue);
void ScriptMaterial_Lerp(Material* self, Material* start, Material* end, float t);
// Refuses (with the error naming the pass count) an index outside the active subshader's passes
// or, when the active subshader is not the first, outside the first's, whose pass is the one
// applied; a pass the quality level leaves out answers false silently. Otherwise the pass is
// set and recorded.
bool ScriptMaterial_SetPass(Material* self, int pass);
void ScriptMaterial_CreateWithString(ScriptingObjectPtr wrapper, const std::string& contents);
void ScriptMaterial_CreateWithShader(ScriptingObjectPtr wrapper, Shader* shader);
void ScriptMaterial_CreateWithMaterial(ScriptingObjectPtr wrapper, Material* source);
void ScriptMaterial_CopyPropertiesFromMaterial(ScriptingObjectPtr self, Material* other);
void ScriptMaterial_EnableKeyword(Material* self, const std::string& keyword);
void ScriptMaterial_DisableKeyword(Material* self, const std::string& keyword);

// ---- MaterialPropertyBlock
void ScriptPropertyBlock_Init(ScriptingObjectPtr self);
// Gives the object's reference back (the block is freed with its last one) and clears the
// object's field; nothing for a null object or field.
void ScriptPropertyBlock_Destroy(ScriptingObjectPtr self);
void ScriptPropertyBlock_AddFloat(MaterialPropertyBlock* self, int nameID, float value);
void ScriptPropertyBlock_AddVector(MaterialPropertyBlock* self, int nameID, const Vector4f* value);
void ScriptPropertyBlock_AddColor(MaterialPropertyBlock* self, int nameID, const ColorRGBAf* value);
void ScriptPropertyBlock_AddMatrix(MaterialPropertyBlock* self, int nameID, const Matrix4x4f* value);
void ScriptPropertyBlock_AddTexture(ScriptingObjectPtr self, int nameID, Texture* texture);
float ScriptPropertyBlock_GetFloat(MaterialPropertyBlock* self, int nameID);
Vector4f ScriptPropertyBlock_GetVector(MaterialPropertyBlock* self, int nameID);
Matrix4x4f ScriptPropertyBlock_GetMatrix(MaterialPropertyBlock* self, int nameID);
Texture* ScriptPropertyBlock_GetTexture(MaterialPropertyBlock* self, int nameID);
void ScriptPropertyBlock_Clear(MaterialPropertyBlock* self);
