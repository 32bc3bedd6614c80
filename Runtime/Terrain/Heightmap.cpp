#include "Terrain/Heightmap.h"

#include "Terrain/TerrainCollider.h"
#include "Terrain/TerrainData.h"

#include "ObjectModel/ModuleInterfaces.h"
#include "Terrain/TerrainTransfer.h"
#include "Physics/Kit/PhysicsKit.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
constexpr float kInvalidError = std::numeric_limits<float>::infinity();
constexpr float kInverseMaxHeight = 1.0f / float(Heightmap::kMaxHeight);

// Positions far outside the grid read its edge either way; this keeps their conversion to int defined.
float ClampGridPosition(float value)
{
    if (!(value == value))
        return 0.0f;
    return std::clamp(value, -1048576.0f, 1048576.0f);
}

Vector3f NormalizeOrZero(const Vector3f& v)
{
    const float length = Magnitude(v);
    return length > 0.0f ? v / length : v;
}

int LevelsOfRequest(int requested)
{
    const int q = requested / 17;
    if (q <= 0)
        return -1;
    int levels = 0;
    while ((1 << levels) < q && levels < 30)
        ++levels;
    return levels;
}
} // namespace

Heightmap::Heightmap(TerrainData* owner) : m_Owner(owner), m_Scale{1.0f, 1.0f, 1.0f} {}

Heightmap::~Heightmap()
{
    // Shapes on the field go first; the kit field itself lives on while a shape holds it.
    const std::vector<TerrainCollider*> colliders = m_Colliders;
    for (TerrainCollider* collider : colliders)
        collider->ReleaseShape();
    m_Colliders.clear();
    if (m_HeightField != nullptr)
        if (IPhysics* physics = GetPhysicsInterface())
            physics->ReleaseHeightField(m_HeightField);
    m_HeightField = nullptr;
}

template<class TransferFunction>
void Heightmap::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Heights, "m_Heights");
    transfer.Align();
    transfer.Transfer(m_PrecomputedError, "m_PrecomputedError");
    transfer.Transfer(m_MinMaxPatchHeights, "m_MinMaxPatchHeights");
    transfer.Transfer(m_DefaultPhysicMaterial, "m_DefaultPhysicMaterial");
    transfer.Transfer(m_Width, "m_Width");
    transfer.Transfer(m_Height, "m_Height");
    transfer.Transfer(m_Levels, "m_Levels");
    transfer.Transfer(m_Scale, "m_Scale");
}

ORBEL_TERRAIN_RECORD_TRANSFERS(Heightmap)

int Heightmap::PatchCountForLevels(int levels)
{
    int count = 1;
    for (int k = 0; k < levels; ++k)
        count += 1 << (2 * (levels - k));
    return count;
}

int Heightmap::PatchOffset(int level) const
{
    int offset = 0;
    for (int k = 0; k < level; ++k)
        offset += 1 << (2 * (m_Levels - k));
    return offset;
}

int Heightmap::GetPatchIndex(int px, int pz, int level) const
{
    return PatchOffset(level) + px + pz * (1 << (m_Levels - level));
}

int Heightmap::Sample(int x, int z) const
{
    if (m_Heights.empty() || m_Width <= 0 || m_Height <= 0)
        return 0;
    x = std::clamp(x, 0, m_Width - 1);
    z = std::clamp(z, 0, m_Height - 1);
    return m_Heights[size_t(z) + size_t(x) * size_t(m_Height)];
}

float Heightmap::GetHeight(int x, int z) const
{
    return float(Sample(x, z)) * m_Scale.y * kInverseMaxHeight;
}

void Heightmap::GridCell(float u, float v, int& x, int& z, float& tx, float& tz) const
{
    const float fx = ClampGridPosition(u * float(m_Width - 1));
    const float fz = ClampGridPosition(v * float(m_Height - 1));
    x = int(fx);
    z = int(fz);
    tx = fx - float(x);
    tz = fz - float(z);
}

float Heightmap::GetInterpolatedHeight(float u, float v) const
{
    int x, z;
    float tx, tz;
    GridCell(u, v, x, z, tx, tz);
    const float h00 = GetHeight(x, z);
    if (tx > tz)
        return h00 + tx * (GetHeight(x + 1, z) - h00) + tz * (GetHeight(x + 1, z + 1) - GetHeight(x + 1, z));
    return h00 + tz * (GetHeight(x, z + 1) - h00) + tx * (GetHeight(x + 1, z + 1) - GetHeight(x, z + 1));
}

void Heightmap::GetHeights(int xBase, int zBase, int w, int h, float* out) const
{
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            out[size_t(j) * size_t(w) + size_t(i)] = float(Sample(xBase + i, zBase + j)) * kInverseMaxHeight;
}

uint32_t Heightmap::KitSample(int16_t height) const
{
    const uint32_t material = uint32_t(GetMaterialIndex()) & 0x7Fu;
    return uint32_t(uint16_t(height)) | (material << 16) | uint32_t(kKitHeightFieldTessellationFlag) | (material << 24);
}

void Heightmap::SetHeights(int xBase, int zBase, int w, int h, const float* in, bool delayLOD)
{
    // Only the part of the block inside the grid is written, so a block past an edge never
    // lands in other rows nor hands the kit a rectangle outside its field.
    const int x0 = std::max(xBase, 0);
    const int z0 = std::max(zBase, 0);
    const int x1 = int(std::min<int64_t>(int64_t(xBase) + w, m_Width));
    const int z1 = int(std::min<int64_t>(int64_t(zBase) + h, m_Height));
    if (x1 <= x0 || z1 <= z0 || in == nullptr)
        return;
    const int clippedW = x1 - x0;
    const int clippedH = z1 - z0;
    std::vector<uint32_t> kitSamples(size_t(clippedW) * size_t(clippedH));
    for (int x = x0; x < x1; ++x)
        for (int z = z0; z < z1; ++z)
        {
            const float value = in[size_t(z - zBase) * size_t(w) + size_t(x - xBase)];
            float s = std::floor(value * float(kMaxHeight) + 0.5f);
            if (!(s >= 0.0f))
                s = 0.0f;
            s = std::min(s, float(kMaxHeight));
            const int16_t sample = int16_t(s);
            m_Heights[size_t(z) + size_t(x) * size_t(m_Height)] = sample;
            kitSamples[size_t(x - x0) * size_t(clippedH) + size_t(z - z0)] = KitSample(sample);
        }
    if (m_HeightField != nullptr)
    {
        if (IPhysics* physics = GetPhysicsInterface())
            physics->ModifyHeightFieldSamples(m_HeightField, x0, z0, clippedW, clippedH, clippedH * 4, kitSamples.data());
        RecreateColliderShapes();
    }
    UpdatePatchErrors(x0, z0, clippedW, clippedH, delayLOD);
    m_ChangedRegion = {x0, z0, x1, z1};
    NotifyUsers(delayLOD ? TerrainData::kHeightmapChangedDelayedLOD : TerrainData::kHeightmapChanged);
}

Vector3f Heightmap::GetNormal(int x, int z) const
{
    auto H = [this](int a, int b) { return GetHeight(a, b); };
    const float dx = (H(x + 1, z - 1) + 2.0f * H(x + 1, z) + H(x + 1, z + 1) - H(x - 1, z - 1) - 2.0f * H(x - 1, z) - H(x - 1, z + 1)) / m_Scale.x;
    const float dz = (H(x - 1, z + 1) + 2.0f * H(x, z + 1) + H(x + 1, z + 1) - H(x - 1, z - 1) - 2.0f * H(x, z - 1) - H(x + 1, z - 1)) / m_Scale.z;
    return NormalizeOrZero(Vector3f{-dx, 8.0f, -dz});
}

Vector3f Heightmap::GetInterpolatedNormal(float u, float v) const
{
    int x, z;
    float tx, tz;
    GridCell(u, v, x, z, tx, tz);
    const Vector3f p = GetNormal(x, z) * (1.0f - tx) + GetNormal(x + 1, z) * tx;
    const Vector3f q = GetNormal(x, z + 1) * (1.0f - tx) + GetNormal(x + 1, z + 1) * tx;
    return NormalizeOrZero(p * (1.0f - tz) + q * tz);
}

float Heightmap::GetSteepness(float u, float v) const
{
    const float y = std::clamp(GetInterpolatedNormal(u, v).y, -1.0f, 1.0f);
    return std::acos(y) * 180.0f / 3.14159265358979f;
}

Vector3f Heightmap::GetSize() const
{
    return {m_Scale.x * float(std::max(m_Width - 1, 0)), m_Scale.y, m_Scale.z * float(std::max(m_Height - 1, 0))};
}

void Heightmap::SetSize(const Vector3f& size)
{
    m_Scale = {size.x / float(std::max(m_Width - 1, 1)), size.y, size.z / float(std::max(m_Height - 1, 1))};
    UpdatePatchErrors(0, 0, m_Width, m_Height, false);
    UpdateHeightField();
    RecreateColliderShapes();
    m_ChangedRegion = {0, 0, m_Width, m_Height};
    NotifyUsers(TerrainData::kHeightmapChanged);
}

int Heightmap::GetAdjustedSize(int requested)
{
    const int levels = std::min(LevelsOfRequest(requested), 8);
    return levels <= 1 ? 33 : 16 * (1 << levels) + 1;
}

void Heightmap::SetResolution(int requested)
{
    // The size rule's largest side is the most a request gets.
    const int levels = std::clamp(LevelsOfRequest(requested), 1, 8);
    m_Width = m_Height = 16 * (1 << levels) + 1;
    m_Levels = levels;
    m_Heights.assign(size_t(m_Width) * size_t(m_Height), 0);
    m_PrecomputedError.assign(size_t(PatchCountForLevels(levels)), 0.0f);
    m_MinMaxPatchHeights.assign(size_t(PatchCountForLevels(levels)) * 2, 0.0f);
    UpdateHeightField();
    RecreateColliderShapes();
    m_ChangedRegion = {0, 0, m_Width, m_Height};
    NotifyUsers(TerrainData::kHeightmapChanged);
}

void Heightmap::UpdatePatchErrors(int xBase, int zBase, int w, int h, bool delay)
{
    for (int level = 0; level <= m_Levels; ++level)
    {
        const int step = 1 << level;
        const int patches = 1 << (m_Levels - level);
        for (int pz = 0; pz < patches; ++pz)
            for (int px = 0; px < patches; ++px)
            {
                const int sx = 16 * px * step;
                const int sz = 16 * pz * step;
                if (!(sx + 17 * step >= xBase && sx <= xBase + w && sz + 17 * step >= zBase && sz <= zBase + h))
                    continue;
                const int index = GetPatchIndex(px, pz, level);
                if (size_t(index) >= m_PrecomputedError.size())
                    continue;
                m_PrecomputedError[size_t(index)] = delay ? kInvalidError : ComputeMaximumHeightError(px, pz, level);
                UpdatePatchMinMax(px, pz, level);
            }
    }
}

void Heightmap::GetPatchSamples(int px, int pz, int level, float* samples) const
{
    const int step = 1 << level;
    for (int i = 0; i < kPatchSize; ++i)
        for (int j = 0; j < kPatchSize; ++j)
            samples[i * kPatchSize + j] = GetHeight((16 * px + i) * step, (16 * pz + j) * step);
}

float Heightmap::ComputeMaximumHeightError(int px, int pz, int level) const
{
    if (level == 0)
        return 0.0f;
    float samples[kPatchSize * kPatchSize];
    GetPatchSamples(px, pz, level, samples);
    const int step = 1 << level;
    const int span = 16 * step;
    // A patch of the grid's own lies inside it, and its samples are read straight from the array
    // (others read the clamped edge). With a power-of-two step the cell and fraction of a sample
    // are a shift and a mask, exactly what the division gives; the cell is at most the last, 16.
    const bool inside = px >= 0 && pz >= 0 && int64_t(span) * (px + 1) < m_Width && int64_t(span) * (pz + 1) < m_Height &&
                        m_Heights.size() == size_t(m_Width) * size_t(m_Height);
    const float inverseStep = 1.0f / float(step);
    const size_t column = size_t(m_Height);
    const int16_t* base = inside ? m_Heights.data() + size_t(span) * size_t(pz) + size_t(span) * size_t(px) * column : nullptr;
    float largest = 0.0f;
    for (int i = 0; i <= span; ++i)
    {
        const int cx = i >> level;
        const int nx = std::min(cx + 1, kPatchSize - 1);
        const float fx = float(i & (step - 1)) * inverseStep;
        const int16_t* row = inside ? base + size_t(i) * column : nullptr;
        for (int j = 0; j <= span; ++j)
        {
            // Bilinear in the coarse grid: the cell, its upper neighbour clamped to the last sample.
            const int cz = j >> level;
            const int nz = std::min(cz + 1, kPatchSize - 1);
            const float fz = float(j & (step - 1)) * inverseStep;
            const float low = samples[cx * kPatchSize + cz] * (1.0f - fz) + samples[cx * kPatchSize + nz] * fz;
            const float high = samples[nx * kPatchSize + cz] * (1.0f - fz) + samples[nx * kPatchSize + nz] * fz;
            const float interpolated = low * (1.0f - fx) + high * fx;
            const float actual = inside ? float(row[j]) * m_Scale.y * kInverseMaxHeight : GetHeight(span * px + i, span * pz + j);
            largest = std::max(largest, std::fabs(interpolated - actual));
        }
    }
    return largest;
}

void Heightmap::UpdatePatchMinMax(int px, int pz, int level)
{
    const int index = GetPatchIndex(px, pz, level);
    if (size_t(index) * 2 + 1 >= m_MinMaxPatchHeights.size())
        return;
    // The normalised samples themselves: the same as world heights over scale.y, and defined for
    // a terrain of no height.
    const int step = 1 << level;
    int low = std::numeric_limits<int>::max();
    int high = std::numeric_limits<int>::min();
    for (int i = 0; i < kPatchSize; ++i)
        for (int j = 0; j < kPatchSize; ++j)
        {
            const int sample = Sample((16 * px + i) * step, (16 * pz + j) * step);
            low = std::min(low, sample);
            high = std::max(high, sample);
        }
    m_MinMaxPatchHeights[size_t(index) * 2] = float(low) * kInverseMaxHeight;
    m_MinMaxPatchHeights[size_t(index) * 2 + 1] = float(high) * kInverseMaxHeight;
}

float Heightmap::GetPatchError(int px, int pz, int level) const
{
    const int index = GetPatchIndex(px, pz, level);
    return size_t(index) < m_PrecomputedError.size() ? m_PrecomputedError[size_t(index)] : 0.0f;
}

AABB Heightmap::GetPatchBounds(int px, int pz, int level) const
{
    const int index = GetPatchIndex(px, pz, level);
    float low = 0.0f;
    float high = 0.0f;
    if (size_t(index) * 2 + 1 < m_MinMaxPatchHeights.size())
    {
        low = m_MinMaxPatchHeights[size_t(index) * 2];
        high = m_MinMaxPatchHeights[size_t(index) * 2 + 1];
    }
    const float span = float(16 * (1 << level));
    const Vector3f min{m_Scale.x * span * float(px), m_Scale.y * low, m_Scale.z * span * float(pz)};
    const Vector3f max{m_Scale.x * span * float(px + 1), m_Scale.y * high, m_Scale.z * span * float(pz + 1)};
    return AABB{(min + max) * 0.5f, (max - min) * 0.5f};
}

void Heightmap::RecomputeInvalidPatches(std::vector<int>& computed)
{
    computed.clear();
    for (int level = 0; level <= m_Levels; ++level)
    {
        const int patches = 1 << (m_Levels - level);
        for (int pz = 0; pz < patches; ++pz)
            for (int px = 0; px < patches; ++px)
            {
                const int index = GetPatchIndex(px, pz, level);
                if (size_t(index) >= m_PrecomputedError.size() || m_PrecomputedError[size_t(index)] != kInvalidError)
                    continue;
                m_PrecomputedError[size_t(index)] = ComputeMaximumHeightError(px, pz, level);
                UpdatePatchMinMax(px, pz, level);
                computed.push_back(index);
            }
    }
}

int Heightmap::GetMaterialIndex() const
{
    const PhysicMaterial* material = m_DefaultPhysicMaterial.Resolve();
    return material != nullptr ? int(material->GetMaterialIndex()) : 0;
}

void Heightmap::BuildHeightFieldDesc(KitHeightFieldDesc& desc, std::vector<uint32_t>& samples) const
{
    samples.resize(m_Heights.size());
    for (size_t i = 0; i < m_Heights.size(); ++i)
        samples[i] = KitSample(m_Heights[i]);
    desc.nbRows = uint32_t(std::max(m_Width, 0));
    desc.nbColumns = uint32_t(std::max(m_Height, 0));
    desc.format = kKitHeightFieldSampleS16TM;
    desc.sampleStride = 4;
    desc.samples = samples.data();
    desc.verticalExtent = 0.0f;
    desc.thickness = 0.0f;
    desc.convexEdgeThreshold = 4.0f;
    desc.flags = 0;
}

void Heightmap::CreateHeightField()
{
    IPhysics* physics = GetPhysicsInterface();
    if (physics == nullptr)
        return;
    if (m_HeightField != nullptr)
    {
        UpdateHeightField();
        return;
    }
    if (m_Heights.empty() || m_Heights.size() != size_t(m_Width) * size_t(m_Height))
        return;
    KitHeightFieldDesc desc;
    std::vector<uint32_t> samples;
    BuildHeightFieldDesc(desc, samples);
    m_HeightField = physics->CreateHeightField(desc);
}

void Heightmap::UpdateHeightField()
{
    IPhysics* physics = GetPhysicsInterface();
    if (m_HeightField == nullptr || physics == nullptr)
        return;
    KitHeightFieldDesc desc;
    std::vector<uint32_t> samples;
    BuildHeightFieldDesc(desc, samples);
    physics->LoadHeightField(m_HeightField, desc);
}

void* Heightmap::GetHeightField()
{
    if (m_HeightField == nullptr)
        CreateHeightField();
    return m_HeightField;
}

void Heightmap::SetDefaultPhysicMaterial(PPtr<PhysicMaterial> material)
{
    m_DefaultPhysicMaterial = material;
    UpdateHeightField();
    RecreateColliderShapes();
}

void Heightmap::AwakeFromLoad()
{
    CreateHeightField();
    RecreateColliderShapes();
}

void Heightmap::RecreateColliderShapes()
{
    // Each collider unlinks and links itself again while it makes its shape.
    const std::vector<TerrainCollider*> colliders = m_Colliders;
    for (TerrainCollider* collider : colliders)
        collider->Create(nullptr);
}

void Heightmap::NotifyUsers(int flags)
{
    if (m_Owner != nullptr)
        m_Owner->NotifyUsers(flags);
    // The region holds only while its change is told: a change told any other way counts as one
    // of the whole grid.
    m_ChangedRegion = {0, 0, m_Width, m_Height};
}

void Heightmap::LinkCollider(TerrainCollider& collider)
{
    if (!m_Colliders.empty() && m_Colliders.back() == &collider)
        return;
    UnlinkCollider(collider);
    m_Colliders.push_back(&collider);
}

void Heightmap::UnlinkCollider(TerrainCollider& collider)
{
    m_Colliders.erase(std::remove(m_Colliders.begin(), m_Colliders.end(), &collider), m_Colliders.end());
}

bool Heightmap::IsLinked(const TerrainCollider& collider) const
{
    return std::find(m_Colliders.begin(), m_Colliders.end(), &collider) != m_Colliders.end();
}

bool Heightmap::IsConsistent(const char*& problem) const
{
    problem = nullptr;
    if (m_Width == 0 && m_Height == 0 && m_Levels == 0 && m_Heights.empty() && m_PrecomputedError.empty() && m_MinMaxPatchHeights.empty())
        return true;
    if (!std::isfinite(m_Scale.x) || !std::isfinite(m_Scale.y) || !std::isfinite(m_Scale.z))
        problem = "the heightmap scale is not finite";
    else if (m_Width != m_Height || m_Levels < 1 || m_Levels > 8 || m_Width != 16 * (1 << m_Levels) + 1)
        problem = "the heightmap resolution does not follow the size rule (16 x 2^levels + 1, at most 4097)";
    else if (m_Heights.size() != size_t(m_Width) * size_t(m_Height))
        problem = "the heights are not width x height samples";
    else if (m_PrecomputedError.size() != size_t(PatchCountForLevels(m_Levels)) ||
             m_MinMaxPatchHeights.size() != 2 * size_t(PatchCountForLevels(m_Levels)))
        problem = "the patch tables do not fit the heightmap's levels";
    return problem == nullptr;
}

void Heightmap::Clear()
{
    m_Heights.clear();
    m_PrecomputedError.clear();
    m_MinMaxPatchHeights.clear();
    m_Width = m_Height = m_Levels = 0;
    m_Scale = {1.0f, 1.0f, 1.0f};
}
