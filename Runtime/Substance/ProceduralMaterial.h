#pragma once

#include "Shaders/Material.h"
#include "Substance/SubstanceInput.h"
#include "Substance/SubstanceMaterialState.h"

#include <set>
#include <string>
#include <vector>

class Image;
class ProceduralTexture;
class SubstanceArchive;
class Texture2D;

// The image of one image input: the texture it reads, the image prepared for the kit, the kit's
// record of it (whose address is the input's pushed value) and, for 16-bit formats, the widened
// copy the record points to.
struct TextureInput
{
    Texture2D* texture = nullptr;
    Image* image = nullptr;
    SubstanceTextureInput* record = nullptr;
    uint16_t* buffer = nullptr;
};

// The content hash that names a material's cache entry.
struct Hash128
{
    uint8_t bytes[16] = {};
    DECLARE_SERIALIZE(Hash128)
};

typedef std::set<uint32_t> SubstanceUIDSet;

// A material whose textures the procedural-texture kit generates from a graph ("prototype") of
// a substance archive. The substance system schedules its generations through the material's
// generation state; the material owns its generated textures, its inputs and its share of the
// kit handle of the batch it was linked in.
class ProceduralMaterial : public Material, public SubstanceMaterialState
{
    ORBEL_CLASS(ProceduralMaterial, Material, 185)
    ProceduralMaterial(MemoryLabel label, ObjectCreationMode mode);
    ~ProceduralMaterial() override;
    ORBEL_DECLARE_OBJECT_SERIALIZE()

    void OnLoadedOrCreated(int awakeMode) override;
    void OnLoadedOnLoadingThread() override;
    int GetLogInstanceID() const override { return GetInstanceID(); }

    // --- the generation steps the system calls (worker, or the main thread without a handle)
    void SetInputValue(const std::string& name, const SubstanceValue& value) override;
    bool StartComputation(SubstanceSystem& system) override;
    void UpdateTime(float time) override;
    void FreeTextureInputImages() override;
    void ApplyTextureInput(unsigned int inputIndex, SubstanceTextureInput* image) override;

    // --- object life
    // The per-object copy: shares the source's textures until its first rebuild.
    static ProceduralMaterial* Clone(ProceduralMaterial& source);
    void ResolveReferences(bool fromLoadingThread);
    void ResolveAlphaSources();
    void CloneTextures();
    // Gives the kit handle back: the last material of a batch releases the kit's handle and the
    // linked data (unless the archive keeps them). Every input is pushed again after a relink.
    void ReleaseHandle();
    void RebuildTextures();
    void RebuildTexturesImmediately();
    // Cache sizes 0 to 4 and the working level they start at.
    void SetCacheSize(int size);
    bool IsLoadTimeGenerated() const { return HasFlag(kProceduralFlagAnimated) || IsGeneratedAtLoad(); }
    void SetLoadTimeGenerated(bool generated) { SetLoadingBehavior(generated ? 1 : 0); }
    bool IsReadable() const { return HasFlag(kProceduralFlagReadable); }
    void SetReadable(bool readable) { readable ? SetFlag(kProceduralFlagReadable) : ClearFlag(kProceduralFlagReadable); }
    // After the device's textures were unloaded and uploaded again: generated textures are made
    // anew, baked ones of loading behaviour 3 uploaded again.
    static void ReloadAll(bool unload, bool load);

    // --- inputs by name (under the input lock); a name not found reads the default, sets nothing
    bool HasProceduralProperty(const std::string& name);
    float GetProceduralFloat(const std::string& name);
    void SetProceduralFloat(const std::string& name, float value);
    bool GetProceduralBoolean(const std::string& name);
    void SetProceduralBoolean(const std::string& name, bool value);
    void GetProceduralVector(const std::string& name, float out[4]);
    void SetProceduralVector(const std::string& name, const float value[4]);
    int GetProceduralEnum(const std::string& name);
    void SetProceduralEnum(const std::string& name, int index);
    Texture2D* GetProceduralTexture(const std::string& name);
    void SetProceduralTexture(const std::string& name, Texture2D* texture);
    bool IsProceduralPropertyCached(const std::string& name);
    void CacheProceduralProperty(const std::string& name, bool cached);
    void ClearCache();
    // Queues a change of the input's value (texture part 0) for the next rebuild.
    void SetValueByName(const std::string& name, const float value[4]);
    // Enumerations take a known item's value (else the first item's); clamped inputs stay in
    // their range; integer inputs are rounded.
    static void ValidateInputValue(const SubstanceInput& input, float value[4]);

    // --- the generation step's passes
    void ApplyInputs(bool& changed, bool hintMode, SubstanceUIDSet& wanted);
    void SelectOutputs(SubstanceSystem& system, bool& changed, bool hintMode, SubstanceUIDSet& wanted, const SubstanceUIDSet& cached);

    // --- fields
    const std::string& GetPrototypeName() const { return m_PrototypeName; }
    void SetPrototypeName(const std::string& name) { m_PrototypeName = name; }
    const PPtr<SubstanceArchive>& GetSubstancePackage() const { return m_SubstancePackage; }
    void SetSubstancePackage(SubstanceArchive* archive);
    std::vector<PPtr<ProceduralTexture>>& GetTextureReferences() { return m_Textures; }
    const std::vector<ProceduralTexture*>& GetTextures() const { return m_TexturePointers; }
    void AddTexture(ProceduralTexture* texture);
    std::vector<SubstanceInput>& GetInputs() { return m_Inputs; }
    SubstanceInput* FindInput(const std::string& name);
    std::vector<TextureInput>& GetTextureInputs() { return m_TextureInputs; }
    Hash128& GetHash() { return m_Hash; }
    int GetAnimationUpdateRate() const { return m_AnimationUpdateRate; }
    void SetAnimationUpdateRate(int rate) { m_AnimationUpdateRate = rate; }
    int GetWidthSetting() const { return m_Width; }
    int GetHeightSetting() const { return m_Height; }
    void SetSizeSettings(int width, int height) { m_Width = width; m_Height = height; }

private:
    void FreeTextureInputs();

    PPtr<SubstanceArchive> m_SubstancePackage;
    std::string m_PrototypeName;
    int m_Width = 9;
    int m_Height = 9;
    bool m_GenerateMipmaps = true;
    std::vector<PPtr<ProceduralTexture>> m_Textures;
    std::vector<ProceduralTexture*> m_TexturePointers;
    std::vector<SubstanceInput> m_Inputs;
    Hash128 m_Hash;
    std::vector<TextureInput> m_TextureInputs;
    int m_AnimationUpdateRate = 42;
    float m_LastTime = 0;
};

ORBEL_DECLARE_CLASS_ENTRY(ProceduralMaterial);

class Mutex;

// The one lock of every material's inputs by name.
Mutex& GetSubstanceInputMutex();
