/*
 * Keeps the two-way link between a texture and the environments that bind it. The texture's list
 * holds a pointer to each user, and each user holds the texture and its own index in that list, so
 * joining and leaving take no search. Texture changes travel through the list to each environment,
 * which stores the value and then tells its owner. Both ends of a link must change together, since
 * a stale index would remove the wrong user.
 */
#include "GfxDevice/TexEnv.h"

#include <cstring>

const char* GetTextureDimensionName(int dimension)
{
    static const char* const kNames[kTexDimCount] = {"NONE", "1D", "2D", "3D", "cubemap", "any"};
    return dimension >= 0 && dimension < kTexDimCount ? kNames[dimension] : "unknown";
}

// --- the texture's list of users

TexEnvTexture::~TexEnvTexture()
{
    UnlinkTexEnvUsers();
    m_TexEnvUsers.ClearAndFreeStorage();
}

void TexEnvTexture::AddTexEnvUser(TextureUser* user)
{
    m_TexEnvUsers.push_back(user);
    user->SetTextureLink(this, static_cast<int>(m_TexEnvUsers.size()) - 1);
}

void TexEnvTexture::RemoveTexEnvUser(int position)
{
    // Tested as negative first, because the cast would turn -1 into a huge unsigned value.
    if (position < 0 || static_cast<uint32_t>(position) >= m_TexEnvUsers.size())
        return;
    TextureUser* removed = m_TexEnvUsers[position];
    TextureUser* last = m_TexEnvUsers.back();
    m_TexEnvUsers[position] = last;
    m_TexEnvUsers.pop_back();
    // Order in the list isn't kept: removing position 1 of 4 moves the user at 3 to 1. When the
    // removed user is itself the last, it must not be linked again.
    if (last != removed)
        last->SetTextureLink(this, position);
    removed->SetTextureLink(nullptr, -1);
}

void TexEnvTexture::UnlinkTexEnvUsers()
{
    // Links are cleared before the list is emptied, so an environment destroyed later finds a null
    // texture and doesn't call into this one.
    for (TextureUser* user : m_TexEnvUsers)
        user->SetTextureLink(nullptr, -1);
    m_TexEnvUsers.clear();
}

void TexEnvTexture::NotifyUVScaleChanged()
{
    const float x = GetUVScaleX(), y = GetUVScaleY();
    for (TextureUser* user : m_TexEnvUsers)
        user->SetUVScale(x, y);
}

void TexEnvTexture::NotifyMipBiasChanged()
{
    const float bias = GetMipBias();
    for (TextureUser* user : m_TexEnvUsers)
        user->SetMipBias(bias);
}

// --- texture environments: construction and the texture-facing half

TexEnv::TexEnv() = default;

TexEnv::TexEnv(int dimension) : m_CurrentDimension(dimension), m_DeclaredDimension(dimension) {}

TexEnv::TexEnv(const TexEnv& other) : TextureUser()
{
    CopyFields(other);
}

TexEnv& TexEnv::operator=(const TexEnv& other)
{
    if (this != &other)
    {
        // Must precede the copy, which overwrites the link fields and would leave the old
        // texture's list still pointing here.
        UnlinkFromTexture();
        CopyFields(other);
    }
    return *this;
}

TexEnv::~TexEnv()
{
    UnlinkFromTexture();
}

void TexEnv::CopyFields(const TexEnv& other)
{
    m_CurrentDimension = other.m_CurrentDimension;
    m_DeclaredDimension = other.m_DeclaredDimension;
    m_AssignedTextureID = other.m_AssignedTextureID;
    m_TextureID = other.m_TextureID;
    m_Owner = other.m_Owner;
    // Copies the pointer, so both environments write the same four floats.
    m_ScaleOffsetVector = other.m_ScaleOffsetVector;
    m_UVScale[0] = other.m_UVScale[0];
    m_UVScale[1] = other.m_UVScale[1];
    m_MipBias = other.m_MipBias;
    std::memcpy(m_Matrix, other.m_Matrix, sizeof(m_Matrix));
    m_MatrixName = other.m_MatrixName;
    m_Scale[0] = other.m_Scale[0];
    m_Scale[1] = other.m_Scale[1];
    m_Offset[0] = other.m_Offset[0];
    m_Offset[1] = other.m_Offset[1];
    m_IdentityMatrix = other.m_IdentityMatrix;
    m_TexGen = other.m_TexGen;
    m_DefaultName = other.m_DefaultName;
    // The source's position belongs to the source alone; joining the list below assigns this copy
    // its own.
    m_Texture = nullptr;
    m_TextureUserPosition = -1;
    if (other.m_Texture)
        other.m_Texture->AddTexEnvUser(this);
}

void TexEnv::UnlinkFromTexture()
{
    if (m_Texture)
        m_Texture->RemoveTexEnvUser(m_TextureUserPosition);
    m_Texture = nullptr;
    m_TextureUserPosition = -1;
}

void TexEnv::SetTextureLink(TexEnvTexture* texture, int position)
{
    m_Texture = texture;
    m_TextureUserPosition = position;
}

void TexEnv::WriteScaleOffsetVector()
{
    if (!m_ScaleOffsetVector)
        return;
    // UV scale affects only the scale half: scale 2 with UV scale 0.5 stores 1, while offsets go
    // in unchanged.
    m_ScaleOffsetVector[0] = m_Scale[0] * m_UVScale[0];
    m_ScaleOffsetVector[1] = m_Scale[1] * m_UVScale[1];
    m_ScaleOffsetVector[2] = m_Offset[0];
    m_ScaleOffsetVector[3] = m_Offset[1];
}

void TexEnv::SetUVScale(float x, float y)
{
    m_UVScale[0] = x;
    m_UVScale[1] = y;
    // Refreshed before the owner is told, so it sees current values.
    WriteScaleOffsetVector();
    if (m_Owner)
        m_Owner->OnTexEnvTextureChanged();
}

void TexEnv::SetMipBias(float bias)
{
    m_MipBias = bias;
    if (m_Owner)
        m_Owner->OnTexEnvTextureChanged();
}

// --- default textures per dimension

namespace
{
DefaultTextureIDFunc g_DefaultTextureIDFunc = nullptr;
}

void SetDefaultTextureIDFunc(DefaultTextureIDFunc func)
{
    g_DefaultTextureIDFunc = func;
}

TextureID GetDefaultTextureIDForDimension(int dimension)
{
    return g_DefaultTextureIDFunc ? g_DefaultTextureIDFunc(dimension) : 0;
}
