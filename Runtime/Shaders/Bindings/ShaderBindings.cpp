/*
 * Connects script shaders, materials and property blocks to their native objects. Global setters
 * write to one shared property sheet and do nothing while it doesn't exist; material and block
 * calls act on the object they are given. Properties arrive either as an integer ID or as a script
 * string that is looked up first, and both end as the same property name value. Setting a material
 * pass records the shader and its vertex channels in one shared state, which script drawing must
 * read afterwards through the checking accessor.
 */
#include "Shaders/Bindings/ShaderBindings.h"

#include "Shaders/Bindings/ShaderPropertyBindings.h"

#include "Camera/ShaderKeywordSetup.h"
#include "Foundation/Logging/LogAssert.h"
#include "GfxDevice/FastPropertyName.h"
#include "GfxDevice/TexEnv.h"
#include "Mono/ScriptBindingConversions.h"
#include "Mono/ScriptingAPI.h"
#include "Mono/ScriptingExceptions.h"
#include "Mono/ScriptingObjectToNative.h"
#include "Mono/ScriptingObjectWrapper.h"
#include "ObjectModel/ClassRegistry.h"
#include "Serialization/Resources/BuiltinResources.h"
#include "Shaders/ComputeShader.h"
#include "Shaders/Material.h"
#include "Shaders/MaterialPropertyBlock.h"
#include "Shaders/PropertySheet.h"
#include "Shaders/ScriptMapper.h"
#include "Shaders/Shader.h"
#include "Shaders/ShaderKeywords.h"
#include "Shaders/ShaderSystem.h"
#include "Shaders/Vexil/RuntimeShader.h"
#include "Textures/Texture.h"

#include <algorithm>

namespace
{
// Cleared by the static initialiser, before any script runs.
ScriptSetPassState gScriptSetPassState;

// Wraps an ID that is already resolved, so callers passing integers skip the string lookup.
FastPropertyName PropertyOf(int nameID)
{
    FastPropertyName name;
    name.index = nameID;
    return name;
}

// Slower route for calls that still receive a string: each call looks the ID up again.
FastPropertyName PropertyOfName(ScriptingObjectPtr name)
{
    return PropertyOf(ScriptingStringToPropertyID(reinterpret_cast<ScriptingStringPtr>(name)));
}

// Null becomes an empty string, which lets a caller refuse null and empty names with a single
// test.
std::string ShaderNameText(ScriptingObjectPtr name)
{
    return name != nullptr ? ScriptingStringToStdString(reinterpret_cast<ScriptingStringPtr>(name)) : std::string();
}

// A script compute buffer's device handle: 0 for a null object or one without its record.
ComputeBufferID ScriptComputeBufferHandle(ScriptingObjectPtr buffer)
{
    const ComputeBuffer* record = buffer != nullptr ? ScriptingObjectGetNativeData<ComputeBuffer>(buffer) : nullptr;
    return record != nullptr ? record->GetHandle() : 0;
}

// Answers 0 when the shader, its runtime form or its first subshader is absent, so a pass index
// checked against it is then always refused.
int PassCountOfFirstSubShader(Material& material)
{
    Shader* shader = material.GetShader();
    Vexil::RuntimeShader* runtime = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
    return runtime != nullptr && runtime->GetSubShaderCount() > 0 ? runtime->GetSubShader(0).GetPassCount() : 0;
}

MaterialPropertyBlock* BlockOf(ScriptingObjectPtr self)
{
    // Null is tested first, so callers have one case to handle for both a null object and an empty
    // field.
    return self != nullptr ? ScriptingObjectGetNativeData<MaterialPropertyBlock>(self) : nullptr;
}
} // namespace

// Gives out the state itself, not a copy: writes through the reference are seen by the next
// drawing call.
ScriptSetPassState& GetScriptSetPassState()
{
    return gScriptSetPassState;
}

const VertexChannelBinding* GetScriptSetPassChannels(const char* missingMessage)
{
    // The shader is kept as an instance ID and resolved again here, because a stored pointer
    // couldn't tell that the shader has since been destroyed. The channels are handed out only
    // while that lookup succeeds.
    if (PPtr<Shader>(gScriptSetPassState.shaderInstanceID).Resolve() == nullptr || gScriptSetPassState.channels == nullptr)
    {
        ErrorString(missingMessage);
        return nullptr;
    }
    return gScriptSetPassState.channels;
}

// ---- Shader

Shader* ScriptShader_Find(ScriptingObjectPtr name)
{
    ScriptMapper* mapper = GetScriptMapper();
    // A missing mapper and a null name both answer null without an error, as an ordinary failed
    // search would.
    return mapper != nullptr && name != nullptr ? mapper->FindShader(ShaderNameText(name)) : nullptr;
}

Shader* ScriptShader_FindBuiltin(ScriptingObjectPtr name)
{
    if (name == nullptr)
        return nullptr;
    // The cast is unchecked; it relies on the lookup being asked for the shader class ID.
    return static_cast<Shader*>(GetBuiltinResources().GetResource(Shader::kClassID, ShaderNameText(name).c_str()));
}

void ScriptShader_EnableKeyword(const std::string& keyword)
{
    // Changes the keyword set shared by all rendering, whereas the material versions further down
    // change one material.
    GlobalShaderKeywords.Enable(GetShaderKeywordIndex(keyword));
}

void ScriptShader_DisableKeyword(const std::string& keyword)
{
    GlobalShaderKeywords.Disable(GetShaderKeywordIndex(keyword));
}

void ScriptShader_SetGlobalColor(int nameID, const ColorRGBAf* color)
{
    // The four components go in as r, g, b, a for x, y, z, w, with no conversion at this point.
    if (Vexil::PropertySheet* sheet = Vexil::GetGlobalProperties())
        sheet->SetVectorXYZW(PropertyOf(nameID), color->r, color->g, color->b, color->a);
}

void ScriptShader_SetGlobalFloat(int nameID, float value)
{
    if (Vexil::PropertySheet* sheet = Vexil::GetGlobalProperties())
        sheet->SetFloat(PropertyOf(nameID), value);
}

void ScriptShader_SetGlobalTexture(int nameID, Texture* texture)
{
    if (Vexil::PropertySheet* sheet = Vexil::GetGlobalProperties())
        sheet->SetTexture(PropertyOf(nameID), texture);
}

void ScriptShader_SetGlobalMatrix(int nameID, const Matrix4x4f* matrix)
{
    // 16 is the number of floats in the 4x4 matrix, not a byte count.
    if (Vexil::PropertySheet* sheet = Vexil::GetGlobalProperties())
        sheet->SetMatrix(PropertyOf(nameID), 16, matrix->m_Data);
}

void ScriptShader_SetGlobalTexGenMode(ScriptingObjectPtr propertyName, int mode)
{
    Vexil::PropertySheet* sheet = Vexil::GetGlobalProperties();
    // The mode belongs to the texture entry of the property, so without a sheet or an entry there
    // is nothing to change.
    TexEnv* texture = sheet != nullptr ? sheet->GetTexEnv(PropertyOfName(propertyName)) : nullptr;
    if (texture != nullptr)
        texture->SetTexGenMode(mode);
}

void ScriptShader_SetGlobalTextureMatrixName(ScriptingObjectPtr propertyName, ScriptingObjectPtr matrixName)
{
    const std::string property = ShaderNameText(propertyName);
    // Both names are checked before the sheet is looked up, so a bad name is reported even when
    // there are no global properties.
    if (property.empty())
    {
        ErrorString("SetGlobalTextureMatrixName: Invalid empty propertyName");
        return;
    }
    const std::string matrix = ShaderNameText(matrixName);
    if (matrix.empty())
    {
        ErrorString("SetGlobalTextureMatrixName: Invalid empty matrixName");
        return;
    }
    Vexil::PropertySheet* sheet = Vexil::GetGlobalProperties();
    TexEnv* texture = sheet != nullptr ? sheet->GetTexEnv(FastPropertyName(property.c_str())) : nullptr;
    if (texture == nullptr)
        return;
    texture->m_MatrixName = FastPropertyName(matrix.c_str());
    // The flag has to fall together with the new name; left set, the entry would still be marked
    // as having an identity matrix.
    texture->m_IdentityMatrix = false;
}

void ScriptShader_SetGlobalBuffer(ScriptingObjectPtr propertyName, ScriptingObjectPtr buffer)
{
    // A buffer that yields no handle is still written, as 0, so passing null replaces an earlier
    // binding instead of leaving it.
    if (Vexil::PropertySheet* sheet = Vexil::GetGlobalProperties())
        sheet->SetBuffer(PropertyOfName(propertyName), ScriptComputeBufferHandle(buffer));
}

int ScriptShader_PropertyToID(ScriptingObjectPtr name)
{
    // The ID returned is what the calls with an integer nameID expect, so a script can look a name
    // up once and reuse it.
    return ScriptingStringToPropertyID(reinterpret_cast<ScriptingStringPtr>(name));
}

void ScriptShader_WarmupAllShaders()
{
    WarmupAllShaders();
}

// ---- Material

void ScriptMaterial_SetColor(Material* self, int nameID, const ColorRGBAf* color)
{
    // The colour is dereferenced without a test, here and in the other setters taking a pointer to
    // a value: the caller must supply one.
    self->SetColor(PropertyOf(nameID), *color);
}

ColorRGBAf ScriptMaterial_GetColor(Material* self, int nameID)
{
    return self->GetColor(PropertyOf(nameID));
}

void ScriptMaterial_SetTexture(Material* self, int nameID, Texture* texture)
{
    self->SetTexture(PropertyOf(nameID), texture);
}

Texture* ScriptMaterial_GetTexture(Material* self, int nameID)
{
    return self->GetTexture(PropertyOf(nameID));
}

void ScriptMaterial_GetTextureOffset(Material* self, ScriptingObjectPtr propertyName, Vector2f* output)
{
    *output = self->GetTextureOffset(PropertyOfName(propertyName));
}

void ScriptMaterial_GetTextureScale(Material* self, ScriptingObjectPtr propertyName, Vector2f* output)
{
    *output = self->GetTextureScale(PropertyOfName(propertyName));
}

void ScriptMaterial_SetTextureOffset(Material* self, ScriptingObjectPtr propertyName, const Vector2f* offset)
{
    self->SetTextureOffset(PropertyOfName(propertyName), *offset);
}

void ScriptMaterial_SetTextureScale(Material* self, ScriptingObjectPtr propertyName, const Vector2f* scale)
{
    self->SetTextureScale(PropertyOfName(propertyName), *scale);
}

void ScriptMaterial_SetMatrix(Material* self, int nameID, const Matrix4x4f* matrix)
{
    self->SetMatrix(PropertyOf(nameID), *matrix);
}

Matrix4x4f ScriptMaterial_GetMatrix(Material* self, int nameID)
{
    return self->GetMatrix(PropertyOf(nameID));
}

void ScriptMaterial_SetFloat(Material* self, int nameID, float value)
{
    self->SetFloat(PropertyOf(nameID), value);
}

float ScriptMaterial_GetFloat(Material* self, int nameID)
{
    return self->GetFloat(PropertyOf(nameID));
}

void ScriptMaterial_SetBuffer(Material* self, ScriptingObjectPtr propertyName, ScriptingObjectPtr buffer)
{
    // As with the global version, a null script buffer is passed on as handle 0.
    self->SetBuffer(PropertyOfName(propertyName), ScriptComputeBufferHandle(buffer));
}

bool ScriptMaterial_HasProperty(Material* self, int nameID)
{
    return self->HasProperty(PropertyOf(nameID));
}

std::string ScriptMaterial_GetTag(Material* self, const std::string& tag, bool searchFallbacks, const std::string& defaultValue)
{
    // The flag is inverted because the native call asks the opposite question: a script's
    // searchFallbacks of true goes in as false.
    return self->GetTag(tag, !searchFallbacks, defaultValue);
}

void ScriptMaterial_Lerp(Material* self, Material* start, Material* end, float t)
{
    // t is held within 0 to 1, so the blend never runs past either material: -0.5 becomes 0 and
    // 1.5 becomes 1.
    self->Lerp(*start, *end, t < 0.0f ? 0.0f : std::min(t, 1.0f));
}

bool ScriptMaterial_SetPass(Material* self, int pass)
{
    // This count is for the active subshader, which needn't be the first one.
    const int count = self->GetPassCount();
    // The pass applied is the first subshader's, so an index it lacks is refused as well.
    const int usable = std::min(count, PassCountOfFirstSubShader(*self));
    // With 3 passes in the active subshader and 2 in the first, usable is 2: passes 0 and 1 go
    // through and pass 2 is refused. A usable count of 0 refuses every index.
    if (pass < 0 || pass >= usable)
    {
        ErrorStringMsg("Trying to access pass %d, but material '%s' subshader (0) has only %d valid passes.", pass, self->GetName(), usable);
        return false;
    }
    // Returning here, like the refusal above, leaves the state of the previously set pass
    // untouched, so callers must look at the result before they draw.
    if (!IsPassEnabledForQuality(pass, *self))
        return false;
    gScriptSetPassState.shaderInstanceID = self->GetShaderReference().GetInstanceID();
    // The result is stored even when it is null. A failed set-up thereby wipes the earlier
    // channels, and later drawing calls get the error instead of the binding of another pass.
    gScriptSetPassState.channels = self->SetPass(pass, 0);
    return gScriptSetPassState.channels != nullptr;
}

namespace
{
// The material made for a script's `new Material(...)`: registered like any engine object and
// bound to the wrapper.
void ConnectScriptMaterial(ScriptingObjectPtr wrapper, Material* material)
{
    // A wrapper that already has a native object keeps it. When creation gave no material, the
    // wrapper stays unconnected.
    if (material != nullptr && wrapper != nullptr && ScriptingObjectGetCachedPtr(wrapper) == nullptr)
        ConnectScriptingObjectToNative(wrapper, material);
}
} // namespace

void ScriptMaterial_CreateWithString(ScriptingObjectPtr wrapper, const std::string& contents)
{
    ConnectScriptMaterial(wrapper, Material::CreateWithShaderText(contents, 0));
}

void ScriptMaterial_CreateWithShader(ScriptingObjectPtr wrapper, Shader* shader)
{
    ConnectScriptMaterial(wrapper, Material::CreateMaterial(shader, 0));
}

void ScriptMaterial_CreateWithMaterial(ScriptingObjectPtr wrapper, Material* source)
{
    // The source is copied through a reference, so it must not be null here.
    ConnectScriptMaterial(wrapper, Material::CreateFromMaterial(*source, 0));
}

void ScriptMaterial_CopyPropertiesFromMaterial(ScriptingObjectPtr self, Material* other)
{
    // The source is tested before the target is resolved: a null source is logged as an error,
    // while a bad target goes through the throwing conversion.
    if (other == nullptr)
    {
        ErrorString("Trying to copy properties from null material.");
        return;
    }
    if (Material* material = ScriptingObjectToNativeOrThrow<Material>(self))
        material->CopyPropertiesFromMaterial(*other);
}

void ScriptMaterial_EnableKeyword(Material* self, const std::string& keyword)
{
    self->EnableKeyword(keyword);
}

void ScriptMaterial_DisableKeyword(Material* self, const std::string& keyword)
{
    self->DisableKeyword(keyword);
}

// ---- MaterialPropertyBlock

void ScriptPropertyBlock_Init(ScriptingObjectPtr self)
{
    // Nothing is allocated for a null object, since no field could own the block.
    if (self == nullptr)
        return;
    ScriptingObjectSetNativeDataPointer(self, ORBEL_NEW(MaterialPropertyBlock, kMemShader)());
}

void ScriptPropertyBlock_Destroy(ScriptingObjectPtr self)
{
    MaterialPropertyBlock* block = BlockOf(self);
    if (block == nullptr)
        return;
    // The field is emptied before the reference is given back, so the script object no longer
    // points at the block when it may be freed. A second destroy then finds null and returns.
    ScriptingObjectSetNativeDataPointer(self, nullptr);
    // Release answers true when the last reference is gone. If other holders remain, the block
    // outlives its script object and they free it later.
    if (block->Release())
        ORBEL_DELETE(block, kMemShader);
}

void ScriptPropertyBlock_AddFloat(MaterialPropertyBlock* self, int nameID, float value)
{
    self->AddFloat(PropertyOf(nameID), value);
}

void ScriptPropertyBlock_AddVector(MaterialPropertyBlock* self, int nameID, const Vector4f* value)
{
    // Passes the address of x as the start of four floats, so this depends on the vector's
    // components lying one after another in memory.
    self->AddVector(PropertyOf(nameID), &value->x);
}

void ScriptPropertyBlock_AddColor(MaterialPropertyBlock* self, int nameID, const ColorRGBAf* value)
{
    self->AddColor(PropertyOf(nameID), *value);
}

void ScriptPropertyBlock_AddMatrix(MaterialPropertyBlock* self, int nameID, const Matrix4x4f* value)
{
    self->AddMatrix(PropertyOf(nameID), value->m_Data);
}

void ScriptPropertyBlock_AddTexture(ScriptingObjectPtr self, int nameID, Texture* texture)
{
    // The texture is tested first because its dimension and ID are read below. A null texture is a
    // logged error; a missing block raises a script exception instead.
    if (texture == nullptr)
    {
        ErrorString("Invalid argument for AddTexture()");
        return;
    }
    MaterialPropertyBlock* block = BlockOf(self);
    if (block == nullptr)
    {
        RaiseNullReferenceException("GetRef");
        return;
    }
    // The block receives the dimension and ID, not the texture pointer, which is why reading it
    // back needs a lookup by ID.
    block->AddTexture(PropertyOf(nameID), texture->GetDimension(), texture->GetTextureID());
}

float ScriptPropertyBlock_GetFloat(MaterialPropertyBlock* self, int nameID)
{
    const float* value = self->GetFloat(PropertyOf(nameID));
    // An absent property reads as 0, so the script can't tell it from a stored 0.
    return value != nullptr ? *value : 0.0f;
}

Vector4f ScriptPropertyBlock_GetVector(MaterialPropertyBlock* self, int nameID)
{
    const float* value = self->GetVector(PropertyOf(nameID));
    // The returned pointer leads to four floats; they are copied out, so the script's value
    // doesn't depend on the block afterwards.
    return value != nullptr ? Vector4f{value[0], value[1], value[2], value[3]} : Vector4f{0.0f, 0.0f, 0.0f, 0.0f};
}

Matrix4x4f ScriptPropertyBlock_GetMatrix(MaterialPropertyBlock* self, int nameID)
{
    Matrix4x4f matrix;
    const float* value = self->GetMatrix(PropertyOf(nameID));
    // An absent matrix reads as identity, unlike the zeros given for floats and vectors, so using
    // it as a transform changes nothing.
    if (value != nullptr)
        std::copy(value, value + 16, matrix.m_Data);
    else
        matrix.SetIdentity();
    return matrix;
}

Texture* ScriptPropertyBlock_GetTexture(MaterialPropertyBlock* self, int nameID)
{
    const TextureID id = self->GetTexture(PropertyOf(nameID));
    // ID 0 stands for no texture and skips the lookup.
    return id != 0 ? Texture::FindTextureByID(id) : nullptr;
}

void ScriptPropertyBlock_Clear(MaterialPropertyBlock* self)
{
    // Empties the block but keeps it allocated and attached, so the script object can be filled
    // again without another init.
    self->Clear();
}
