#pragma once

#include "GfxDevice/FastPropertyName.h"
#include "GfxDevice/GfxDeviceTypes.h"

#include "Foundation/Utilities/dynamic_array.h"

#include <cstdint>

class TexEnv;
class TexEnvTexture;
namespace Vexil
{
class PropertySheet;
struct ParserProperty;
}

// Texture dimension codes as shaders and texture environments use them.
enum
{
    kTexDimNone = 0,
    kTexDim1D = 1,
    kTexDimAny = 5,
    kTexDimCount = 6,
};

// "NONE", "1D", "2D", "3D", "cubemap", "any"; "unknown" for other codes.
const char* GetTextureDimensionName(int dimension);

// What a texture calls on the environments that bind it. Texture environments implement it.
class TextureUser
{
public:
    virtual void SetUVScale(float x, float y) = 0;
    virtual void SetMipBias(float bias) = 0;
    // The texture's back-pointer and this user's position in its list; (null, -1) once the
    // texture has let go of it.
    virtual void SetTextureLink(TexEnvTexture* texture, int position) = 0;

protected:
    ~TextureUser() = default;
};

// A texture as texture environments see it. Textures implement the queries; the list of
// environments that bind the texture lives here, so that a change of its UV scale or mip bias
// reaches each of them and a texture that goes away unlinks them all.
class TexEnvTexture
{
public:
    virtual TextureID GetTextureID() const = 0;
    virtual int GetDimension() const = 0;
    virtual int GetDataWidth() const = 0;
    virtual int GetDataHeight() const = 0;
    virtual float GetTexelSizeX() const = 0;
    virtual float GetTexelSizeY() const = 0;
    virtual float GetUVScaleX() const = 0;
    virtual float GetUVScaleY() const = 0;
    virtual float GetMipBias() const = 0;

    // Appends the user and tells it its back-pointer and position.
    void AddTexEnvUser(TextureUser* user);
    // Moves the last user into the freed position (telling it its new position) and clears
    // the removed user's link. A position outside the list is ignored.
    void RemoveTexEnvUser(int position);
    // Clears every user's link and empties the list (the texture releases its device data).
    void UnlinkTexEnvUsers();
    void NotifyUVScaleChanged();
    void NotifyMipBiasChanged();
    uint32_t GetTexEnvUserCount() const { return m_TexEnvUsers.size(); }
    TextureUser* GetTexEnvUser(uint32_t position) const { return m_TexEnvUsers[position]; }

protected:
    TexEnvTexture() = default;
    TexEnvTexture(const TexEnvTexture&) = delete;
    TexEnvTexture& operator=(const TexEnvTexture&) = delete;
    virtual ~TexEnvTexture();

private:
    dynamic_array<TextureUser*> m_TexEnvUsers{kMemDynamicArray};
};

// The sheet that owns an environment: told when the environment's texture changes its UV
// scale or mip bias, so that whatever draws with the sheet knows its values changed.
class TexEnvOwner
{
public:
    virtual void OnTexEnvTextureChanged() = 0;

protected:
    ~TexEnvOwner() = default;
};

// What a pass hands the device to bind one texture.
struct TexEnvBinding
{
    enum
    {
        kDimensionMask = 0x0F,
        kTexGenShift = 4,
        kTexGenMask = 0xF0,
        kIdentityMatrixFlag = 0x100,
    };
    TextureID textureID;
    int32_t bindingIndex;
    float mipBias;
    uint16_t flags;       // bits 0-3 dimension, 4-7 tex-gen mode, bit 8 identity matrix
    float matrix[16];
};

// One texture slot: which texture, its dimension and the property's declared one, the
// texture matrix from scale and offset (or a named matrix property), tex-gen, the texture's
// UV scale and mip bias, and a default texture for when none is assigned. Property sheets,
// the device's built-in texture slots and the per-dimension default slots all use it.
// The constructors and the texture-facing operations live with the device; the rest, which
// reads property sheets, lives with the shaders module.
class TexEnv : public TextureUser
{
public:
    TexEnv();
    // A default slot: current and declared dimension both the code.
    explicit TexEnv(int dimension);
    // The slot of a texture property a shader declares: its dimension, default texture, tex-gen
    // mode and texture-matrix property (shaders module).
    explicit TexEnv(const Vexil::ParserProperty& property);
    // The copy joins the same texture's user list; it has the same owner until told otherwise.
    TexEnv(const TexEnv& other);
    TexEnv& operator=(const TexEnv& other);
    virtual ~TexEnv();

    // --- what the texture calls
    void SetUVScale(float x, float y) override;
    void SetMipBias(float bias) override;
    void SetTextureLink(TexEnvTexture* texture, int position) override;

    // Leaves the linked texture's user list, if any.
    void UnlinkFromTexture();

    // --- assignment (shaders module)
    // Assigns a device texture ID with its dimension; with a texture object, takes its UV
    // scale and mip bias and joins its user list (reporting a dimension mismatch).
    // scaleOffset is the vector kept up to date with scale, offset and UV scale, or null.
    void SetTexture(TextureID textureID, int dimension, TexEnvTexture* texture, float* scaleOffset);
    void SetScale(float x, float y);
    void SetOffset(float x, float y);
    // 0 scale x, 1 scale y, 2 offset x, 3 offset y.
    void SetScaleOffsetComponent(int index, float value);
    void SetMatrix(const float matrix[16]);
    void SetTexGenMode(int mode) { m_TexGen = mode; }
    // A texture that exists only as a device ID: no texture object, mip bias 0.
    void SetTextureIDDirect(TextureID textureID, float uvScaleX, float uvScaleY);
    // Assigns the texture (null: ID 0, dimension 0) and writes (texel x, texel y, width,
    // height) to outVector and to the device's built-in vector at builtinVectorIndex (-1 none).
    void SetTextureWithTexelSize(TexEnvTexture* texture, float* outVector, int builtinVectorIndex);
    // Fills the record the device binds. matrixOverride (or the own matrix name) names a
    // matrix property read from the sheet; -1 uses the own matrix.
    void PrepareBinding(int bindingIndex, FastPropertyName matrixOverride, const Vexil::PropertySheet* sheet, TexEnvBinding& out);

    // A usable environment has an assigned texture whose dimension is the wanted one (or any).
    bool IsUsableFor(int wantedDimension) const
    {
        return m_AssignedTextureID != 0 && (m_CurrentDimension == wantedDimension || wantedDimension == kTexDimAny);
    }

    int m_CurrentDimension = kTexDimNone;
    int m_DeclaredDimension = kTexDimAny;
    TextureID m_AssignedTextureID = 0;
    TextureID m_TextureID = 0;              // effective: the assigned one, else the default's
    TexEnvTexture* m_Texture = nullptr;     // link to the assigned texture
    int m_TextureUserPosition = -1;         // position in its user list
    TexEnvOwner* m_Owner = nullptr;
    float* m_ScaleOffsetVector = nullptr;
    float m_UVScale[2] = {1.0f, 1.0f};
    float m_MipBias = 0.0f;
    float m_Matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    FastPropertyName m_MatrixName;
    float m_Scale[2] = {1.0f, 1.0f};
    float m_Offset[2] = {0.0f, 0.0f};
    bool m_IdentityMatrix = true;
    int m_TexGen = 0;
    FastPropertyName m_DefaultName;

private:
    void CopyFields(const TexEnv& other);
    void WriteScaleOffsetVector();
    TextureID DefaultTextureID() const;
};

// The engine's default texture for a dimension code (what texture slots without a texture
// bind). The textures module installs the answer once it has made its default textures;
// until then every dimension answers 0.
typedef TextureID (*DefaultTextureIDFunc)(int dimension);
void SetDefaultTextureIDFunc(DefaultTextureIDFunc func);
TextureID GetDefaultTextureIDForDimension(int dimension);
