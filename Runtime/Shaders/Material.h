#pragma once

// A material pairs a shader with the values of that shader's properties. It keeps the saved
// properties (what is stored: textures with scale and offset, floats and colours by property
// name) and a cached property sheet built from the shader's defaults with the saved values
// laid over it, which is what passes read. Drawing applies one pass of the shader with the
// material's keywords added to the global keyword set for that call.

#include "Shaders/PropertySheet.h"
#include "Shaders/ShaderKeywords.h"

#include "GfxDevice/FastPropertyName.h"
#include "ObjectModel/NamedObject.h"
#include "ObjectModel/PPtr.h"
#include "ObjectModel/ShaderReference.h"
#include "Transfer/SerializeTraits.h"

#include "Foundation/Math/Color.h"
#include "Foundation/Math/Vector2.h"
#include "Foundation/Memory/StlAllocator.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class Shader;
class Texture;
class VertexChannelBinding;
struct Matrix4x4f;
namespace Vexil
{
class Pass;
}

// One saved texture property: the texture, its scale and its offset.
struct OrbelTexEnv
{
    PPtr<Texture> m_Texture;
    Vector2f m_Scale = {1.0f, 1.0f};
    Vector2f m_Offset = {0.0f, 0.0f};

    DECLARE_SERIALIZE(OrbelTexEnv)
};

// A material's stored values, each map ordered by property ID.
struct OrbelPropertySheet
{
    template<class V>
    using Map = std::map<FastPropertyName, V, std::less<FastPropertyName>, LabelledAllocator<std::pair<const FastPropertyName, V>, kMemShader>>;
    typedef Map<OrbelTexEnv> TexEnvMap;
    typedef Map<float> FloatMap;
    typedef Map<ColorRGBAf> ColorMap;

    TexEnvMap m_TexEnvs;
    FloatMap m_Floats;
    ColorMap m_Colors;   // as set: gamma-space values

    DECLARE_SERIALIZE(OrbelPropertySheet)
};

class Material : public NamedObject, public Vexil::PropertySheetOwner
{
    ORBEL_CLASS(Material, NamedObject, 21)
    Material(MemoryLabel label, ObjectCreationMode mode);
    ~Material() override;
    ORBEL_DECLARE_OBJECT_SERIALIZE()

    void Reset() override;
    void OnLoadedOrCreated(int awakeMode) override;
    int GetMemorySize() const override;

    // --- creation from code
    // A material for the shader, named like it, with its sheet built.
    static Material* CreateMaterial(Shader* shader, int hideFlags);
    // A shader made from the text, then a material for it.
    static Material* CreateWithShaderText(const std::string& text, int hideFlags);
    // A material with the source's name and shader and every saved value of the source.
    static Material* CreateFromMaterial(const Material& source, int hideFlags);
    // The "Diffuse" material (the error shader's when there is no "Diffuse"), made once and
    // made again when it was destroyed.
    static Material* GetDefaultMaterial();
    // A material without a shader, for applying passes of other shaders.
    static Material* GetEmptyMaterial();
    // The owner's own copy of the material (the default material when none is given): the
    // material itself when it already is the owner's copy.
    static Material* GetInstantiatedCopy(Material* material, const Object* owner);
    // Makes the copy for materials of a derived class (null: a plain material is made); the
    // module of that class installs it.
    typedef Material* (*InstantiatedCopyFactory)(Material& source);
    static void SetInstantiatedCopyFactory(InstantiatedCopyFactory factory);

    // --- shader and sheet
    // The resolved shader, else the error shader (null when neither exists).
    Shader* GetShader() const;
    const PPtr<Shader>& GetShaderReference() const { return m_Shader; }
    // None only clears the reference; the old sheet stays in use until the next rebuild.
    void SetShader(Shader* shader);
    void BuildPropertySheet();
    void DropPropertySheet();
    void UpdateHashes();
    void ClearPassCache();
    // The sheet passes read, built when missing (null when the shader has no runtime shader).
    Vexil::PropertySheet* GetPropertySheet();
    const Vexil::PropertySheet* GetPropertySheetIfBuilt() const { return m_PropertySheet; }
    bool GetPropertiesChanged() const { return m_PropertiesChanged; }
    void SetPropertiesChanged() override { m_PropertiesChanged = true; }

    int GetPassCount();
    // The custom queue when 0 or more, else the shader's.
    int GetRenderQueue() const;
    int GetCustomRenderQueue() const { return m_CustomRenderQueue; }
    void SetCustomRenderQueue(int queue) { m_CustomRenderQueue = queue; }
    // The tag's value in the active subshader (activeOnly) or in the first subshader that has
    // it; the default text when the shader does not resolve or nothing has the tag.
    std::string GetTag(const std::string& tag, bool activeOnly, const std::string& defaultValue) const;
    bool HasProperty(FastPropertyName name);

    // --- passes: the material's keywords are on for the call only
    const VertexChannelBinding* SetPass(int passIndex, int subShaderIndex = 0);
    // A pass of another shader with this material's values (exactly SetPass for its own shader).
    const VertexChannelBinding* SetPassWithShader(int passIndex, Shader* shader, int subShaderIndex);
    const VertexChannelBinding* SetShadowCasterPass(Shader* shader, int subShaderIndex);
    const VertexChannelBinding* SetShadowCollectorPass(Shader* shader, int subShaderIndex);

    // --- property values
    void SetFloat(FastPropertyName name, float value);
    float GetFloat(FastPropertyName name);
    // In linear colour space a colour property reaches the sheet converted to linear values.
    void SetColor(FastPropertyName name, const ColorRGBAf& color);
    // Components outside 0 to 3 are refused with an error.
    void SetColorComponent(FastPropertyName name, int component, float value);
    ColorRGBAf GetColor(FastPropertyName name);
    void SetMatrix(FastPropertyName name, const Matrix4x4f& matrix);
    Matrix4x4f GetMatrix(FastPropertyName name);
    void SetTexture(FastPropertyName name, Texture* texture);
    Texture* GetTexture(FastPropertyName name) const;
    void SetTextureOffset(FastPropertyName name, const Vector2f& offset);
    void SetTextureScale(FastPropertyName name, const Vector2f& scale);
    // 0 scale x, 1 scale y, 2 offset x, 3 offset y; other components are refused with an error.
    void SetTextureScaleOffsetComponent(FastPropertyName name, int component, float value);
    Vector2f GetTextureOffset(FastPropertyName name);
    Vector2f GetTextureScale(FastPropertyName name);
    void SetBuffer(FastPropertyName name, ComputeBufferID buffer);

    // --- keywords
    const std::vector<std::string>& GetShaderKeywords() const { return m_ShaderKeywords; }
    void SetShaderKeywords(const std::vector<std::string>& keywords);
    void EnableKeyword(const std::string& keyword);
    void DisableKeyword(const std::string& keyword);
    const ShaderKeywordSet& GetShaderKeywordSet() const { return m_ShaderKeywordSet; }

    // This material's floats and vectors between those of two others (t clamped to 0-1); the
    // saved values stay.
    void Lerp(Material& start, Material& end, float t);
    // The saved values and the sheet become copies of the source's (not the shader, keywords
    // or queue). Copying from the material itself changes nothing.
    void CopyPropertiesFromMaterial(Material& source);
    // The script's copy: a missing source is an error and copies nothing.
    void CopyPropertiesFromScriptMaterial(Material* source);

    const OrbelPropertySheet& GetSavedProperties() const { return m_SavedProperties; }
    OrbelPropertySheet& GetSavedPropertiesForWrite() { return m_SavedProperties; }
    int GetOwnerInstanceID() const { return m_Owner; }
    uint32_t GetPropertiesHash() const { return m_PropertiesHash; }
    uint32_t GetShadowCasterHash() const { return m_ShadowCasterHash; }
    uint32_t GetShadowCollectorHash() const { return m_ShadowCollectorHash; }

private:
    void BuildShaderKeywordSet();
    void UpdateHashesForProperty(FastPropertyName name);
    void TakeSheetCopyOf(Material& source);
    Vexil::PropertySheet& EnsureSheet();
    const VertexChannelBinding* ApplyPassOf(Vexil::Pass* pass);

    PPtr<Shader> m_Shader;
    Vexil::PropertySheet* m_PropertySheet = nullptr;
    bool m_PropertiesChanged = true;
    int m_CustomRenderQueue = -1;
    int m_Owner = 0;
    OrbelPropertySheet m_SavedProperties;
    std::vector<std::string> m_ShaderKeywords;
    ShaderKeywordSet m_ShaderKeywordSet;
    uint32_t m_ShadowCollectorHash = 0;
    uint32_t m_ShadowCasterHash = 0;
    uint32_t m_PropertiesHash = 0;
};

ORBEL_DECLARE_CLASS_ENTRY(Material);
