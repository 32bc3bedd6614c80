/*
 * Turns an emitter's particles into quads on the CPU and draws them in a single call. Scene
 * registration shows the renderer while its emitter holds particles and marks the bounds dirty,
 * and the bounds update derives both boxes from the emitter's. Render gathers camera, transform
 * and component settings into one settings struct, sorts the emitter's own array if the mode asks
 * for it, and has the quad builder write camera-space corners straight into the streaming chunk.
 * Since the corners are already in camera space, the device's view matrix is identity during the
 * draw and is put back afterwards. The frame table is derived from the tile counts, and an empty
 * table means the whole texture.
 */
#include "LegacyParticles/ParticleRenderer.h"

#include "LegacyParticles/ParticleEmitter.h"

#include "Camera/Camera.h"
#include "Camera/RenderManager.h"
#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Math/Quaternion.h"
#include "GfxDevice/DynamicVBO.h"
#include "GfxDevice/GfxDevice.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"
#include "Scene/Transform.h"
#include "Shaders/MaterialPropertyBlock.h"
#include "Transfer/Transfer.h"

#include <algorithm>
#include <cmath>

ORBEL_IMPLEMENT_CLASS(ParticleRenderer)

namespace
{
// Must agree with the fields and order of LegacyParticleVertex, because the chunk reserved with
// this mask is filled through that struct.
constexpr uint32_t kLegacyParticleChannels = 0x0Fu;
// A sheet of more tiles than this has no frame table (the whole texture shows).
constexpr int64_t kMaxLegacySheetFrames = 65536;
// Distance from the centre of a square of side 1 to its corner.
const float kHalfSqrt2 = 0.70710677f;

// Camera depth of a point under the model-view matrix, without its translation.
float LegacyDepthOf(const Matrix4x4f& m, const Vector3f& p)
{
    // The third row of the column-major matrix. The translation left out is the same for every
    // particle, so it can't change their order.
    return m.m_Data[2] * p.x + m.m_Data[6] * p.y + m.m_Data[10] * p.z;
}

// Pairs of depth and place kept for the life of the process; they only grow.
struct LegacyDepthEntry
{
    float depth;
    uint32_t index;
};
// One array shared by every renderer, so two sorts must not overlap.
dynamic_array<LegacyDepthEntry>& LegacySortEntries()
{
    static dynamic_array<LegacyDepthEntry> entries(kMemParticles);
    return entries;
}
ParticleArray& LegacySortScratch()
{
    static ParticleArray scratch(kMemParticles);
    return scratch;
}

// The drawn size at a camera depth: the particle's size, at most the limit there.
float LimitedSize(const LegacyParticleQuadSettings& s, float size, float depth)
{
    // Points in front of the camera have negative depth, hence the minus sign. With a perspective
    // limit of 0.25 per unit, a particle of size 3 at depth -8 is drawn at 0.25 * 8 = 2.
    const float limit = s.orthographic ? s.sizeLimit : -depth * s.sizeLimit;
    return std::min(size, limit);
}

// The corners go round the outline, as a quad needs; a crossed order would fold it.
void SetCorners(LegacyParticleVertex* v, const Vector3f& a, const Vector3f& b, const Vector3f& c, const Vector3f& d)
{
    v[0].position = a;
    v[1].position = b;
    v[2].position = c;
    v[3].position = d;
}

// Corners 0 and 1 take the upper edge of the rectangle (v1) and corners 2 and 3 the lower, which
// matches the corner order of an unturned billboard: top left, top right, bottom right, bottom
// left.
void SetUV(LegacyParticleVertex* v, float u0, float v0, float u1, float v1)
{
    v[0].uv[0] = u0, v[0].uv[1] = v1;
    v[1].uv[0] = u1, v[1].uv[1] = v1;
    v[2].uv[0] = u1, v[2].uv[1] = v0;
    v[3].uv[0] = u0, v[3].uv[1] = v0;
}

// The sheet frame a particle shows at its share of energy left.
int FrameOf(const Particle& p, const LegacyParticleQuadSettings& s, double framesOverLife)
{
    float t = p.energy / p.startEnergy;
    if (std::isnan(t))
        t = 1.0f; // neither energy nor start energy: a new particle's frame
    // Energy above the start energy, or a start energy of 0, gives a share above 1 and is held at
    // the first frame.
    t = std::min(t, 1.0f);
    if (t < 0.0f)
        t = 0.0f;
    // Infinite cycles make this infinite, or NaN at birth; both end in frame 0 instead of an
    // undefined conversion to int. The remainder keeps the index inside the table.
    const double steps = std::floor(double(1.0f - t) * framesOverLife);
    return std::isfinite(steps) ? int(std::fmod(steps, double(s.frameCount))) : 0;
}
} // namespace

void BuildLegacyParticleQuads(const Particle* particles, uint32_t count, const LegacyParticleQuadSettings& s, LegacyParticleVertex* out)
{
    const Matrix4x4f& m = s.modelView;
    // Whole steps only: 4 frames at 1.5 cycles make 6 steps, while 0.1 cycles floor to 0 and hold
    // every particle on frame 0.
    const double framesOverLife = std::floor(double(s.frameCount) * double(s.cycles));
    for (uint32_t i = 0; i < count; ++i)
    {
        const Particle& p = particles[i];
        LegacyParticleVertex* v = out + 4 * i;
        // Every field of the corner gets a value before the mode is looked at, so no corner
        // depends on what the destination memory held.
        for (int k = 0; k < 4; ++k)
        {
            v[k].position = Vector3f{0, 0, 0};
            v[k].normal = Vector3f{0, 0, 1};
            v[k].color = p.color;
            v[k].uv[0] = v[k].uv[1] = 0.0f;
        }
        // The centre in camera space, with the eye at the origin.
        const Vector3f c = m.MultiplyPoint3(p.position);
        const float theta = p.rotation;
        // Only turned particles need the angle's sine and cosine.
        const float sn = theta == 0.0f ? 0.0f : std::sin(theta);
        const float cs = theta == 0.0f ? 1.0f : std::cos(theta);
        switch (s.mode)
        {
        case kLegacyBillboard:
        case kLegacySortedBillboard:
        {
            // Billboards are offset in camera space after the transform, which is what keeps them
            // facing the camera.
            const float h = LimitedSize(s, p.size, c.z) * 0.5f;
            if (theta == 0.0f)
                SetCorners(v, c + Vector3f{-h, h, 0}, c + Vector3f{h, h, 0}, c + Vector3f{h, -h, 0}, c + Vector3f{-h, -h, 0});
            else
            {
                // The corners (-1, 1) and (1, 1) turned clockwise by the angle; the other two are
                // their opposites. At a quarter turn a becomes (1, 1), so the top left corner has
                // moved to the top right.
                const Vector3f a = Vector3f{sn - cs, sn + cs, 0} * h;
                const Vector3f b = Vector3f{sn + cs, cs - sn, 0} * h;
                SetCorners(v, c + a, c + b, c - a, c - b);
            }
            break;
        }
        case kLegacyHorizontalBillboard:
        case kLegacyVerticalBillboard:
        {
            // These squares lie in a plane of particle space, so the corners are built there along
            // both axes and then transformed one by one.
            const Vector3f& U = s.axisU;
            const Vector3f& W = s.axisW;
            const Vector3f& q = p.position;
            if (theta == 0.0f)
            {
                // An unturned square takes its limit half a diagonal beyond the centre: size 2 at
                // depth -10 is limited as at about -11.41.
                const float h = LimitedSize(s, p.size, c.z - kHalfSqrt2 * p.size) * 0.5f;
                SetCorners(v, m.MultiplyPoint3(q - U * h + W * h), m.MultiplyPoint3(q + U * h + W * h), m.MultiplyPoint3(q + U * h - W * h),
                           m.MultiplyPoint3(q - U * h - W * h));
            }
            else
            {
                const float h = LimitedSize(s, p.size, c.z) * 0.5f;
                const Vector3f a = (U * cs + W * sn) * h;
                const Vector3f b = (W * cs - U * sn) * h;
                SetCorners(v, m.MultiplyPoint3(q + a), m.MultiplyPoint3(q + b), m.MultiplyPoint3(q - a), m.MultiplyPoint3(q - b));
            }
            break;
        }
        case kLegacyStretchedAhead:
        case kLegacyStretched:
        {
            // Part of the camera's own motion can be taken out, so streaks follow the movement as
            // seen from the camera. Both velocities are in particle space.
            const Vector3f r = p.velocity - s.cameraVelocity * s.cameraVelocityScale;
            const float r2 = SqrMagnitude(r);
            // Scales r so that the streak is speed * velocityScale + size * lengthScale long. With
            // speed 4, scales 0.5 and 2 and size 1, q is 0.5 + 0.5 = 1 and the streak is 4 long.
            // Nearly still particles get 0, which avoids the division and leaves no length.
            const float q = r2 > 0.00001f ? s.velocityScale + s.lengthScale * p.size / std::sqrt(r2) : 0.0f;
            const Vector3f end = s.mode == kLegacyStretchedAhead ? p.position + r * q : p.position - r * q;
            const Vector3f t = m.MultiplyPoint3(end);
            // The width is limited at the depth of the streak's end, not of the particle.
            const float h = LimitedSize(s, p.size, t.z) * 0.5f;
            float ax, ay;
            if (s.mode == kLegacyStretched)
            {
                // The x and y of the cross product of the two ends as seen from the eye, so the
                // width runs across both the streak and the line of sight.
                ax = t.y * c.z - c.y * t.z;
                ay = c.x * t.z - t.x * c.z;
            }
            else
            {
                // This mode takes the streak's direction on the camera plane and turns it by 90
                // degrees. A streak pointing along the view has no such direction and takes the x
                // axis.
                float dx = t.x - c.x, dy = t.y - c.y;
                if (dx * dx + dy * dy < 0.00001f)
                    dx = 1.0f, dy = 0.0f;
                ax = -dy;
                ay = dx;
            }
            const float length = std::sqrt(ax * ax + ay * ay);
            // Both ends on one line through the eye give no width direction; a zero offset avoids
            // dividing by zero.
            const Vector3f a = length > 0.0f ? Vector3f{ax / length * h, ay / length * h, 0} : Vector3f{0, 0, 0};
            // Corners 0 and 3 sit at the particle and 1 and 2 at the end, so the texture's u runs
            // along the streak.
            SetCorners(v, c + a, t + a, t - a, c - a);
            break;
        }
        default:
            break; // an unknown mode: an invisible quad at the camera
        }
        if (s.frameCount <= 0)
            SetUV(v, 0.0f, 0.0f, 1.0f, 1.0f);
        else
        {
            const Rectf& f = s.frames[FrameOf(p, s, framesOverLife)];
            SetUV(v, f.x, f.y, f.x + f.width, f.y + f.height);
        }
    }
}

// Sorts small depth and index pairs, then gathers the particles through a scratch array. Depths in
// front of the camera are negative, so ascending order is farthest first: -2, -9, -5 becomes -9,
// -5, -2.
void SortLegacyParticlesByDepth(ParticleArray& particles, const Matrix4x4f& modelView)
{
    const uint32_t count = particles.size();
    dynamic_array<LegacyDepthEntry>& entries = LegacySortEntries();
    entries.resize_uninitialized(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        const float depth = LegacyDepthOf(modelView, particles[i].position);
        // A particle at no depth at all goes first, so the order stays well defined.
        entries[i] = {std::isnan(depth) ? -std::numeric_limits<float>::infinity() : depth, i};
    }
    // A stable sort: the order a gnome sort over the kept order gives, in n log n steps.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const LegacyDepthEntry& a, const LegacyDepthEntry& b) { return a.depth < b.depth; });
    // The gather needs a second array, since writing in place would overwrite particles still to
    // be read.
    ParticleArray& scratch = LegacySortScratch();
    scratch.resize_uninitialized(count);
    for (uint32_t i = 0; i < count; ++i)
        scratch[i] = particles[entries[i].index];
    std::copy(scratch.begin(), scratch.end(), particles.begin());
}

// ---- The component

ParticleRenderer::ParticleRenderer(MemoryLabel label, ObjectCreationMode mode)
    : Renderer(label, mode, kRendererParticle), m_Frames(kMemParticles)
{
    // Drawn once its emitter has particles (scene registration).
    m_Renderable = false;
}

ParticleRenderer::~ParticleRenderer() = default;

template<class TransferFunction> void ParticleRenderer::UVAnimation::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(xTile, "x Tile", 2048);
    transfer.Transfer(yTile, "y Tile", 2048);
    transfer.Transfer(cycles, "cycles", 2048);
}

template<class TransferFunction> void ParticleRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::IsBuildingTypeTree())
        transfer.SetVersion(2);
    // The fields below hold plain numbers and no object references, so a remapping pass has
    // nothing to visit here.
    if constexpr (!TransferFunction::IsRemapping())
    {
        transfer.Transfer(m_CameraVelocityScale, "m_CameraVelocityScale");
        transfer.Transfer(m_StretchParticles, "m_StretchParticles", 2048);
        transfer.Transfer(m_LengthScale, "m_LengthScale", 2048);
        transfer.Transfer(m_VelocityScale, "m_VelocityScale");
        transfer.Transfer(m_MaxParticleSize, "m_MaxParticleSize");
        // Only the tile counts and cycles are stored. The frame table is rebuilt from them on
        // load, so a table given through SetFrames is not kept.
        transfer.Transfer(m_UVAnimation, "UV Animation");
    }
}
ORBEL_IMPLEMENT_OBJECT_SERIALIZE(ParticleRenderer)

void ParticleRenderer::OnLoadedOrCreated(int awakeMode)
{
    Renderer::OnLoadedOrCreated(awakeMode);
    BuildFrames();
}

void ParticleRenderer::CheckConsistency()
{
    Renderer::CheckConsistency();
    // Written as a negated comparison so that NaN is caught too.
    if (!(m_MaxParticleSize > 0.0f))
        m_MaxParticleSize = 0.0f;
    m_UVAnimation.xTile = std::max(m_UVAnimation.xTile, 1);
    m_UVAnimation.yTile = std::max(m_UVAnimation.yTile, 1);
    if (!(m_UVAnimation.cycles > 0.0f))
        m_UVAnimation.cycles = 0.0f;
}

void ParticleRenderer::Reset()
{
    // The values below repeat the member initialisers in the class; keep the two in step.
    Renderer::Reset();
    m_StretchParticles = kLegacyBillboard;
    m_LengthScale = 2.0f;
    m_VelocityScale = 0.0f;
    m_MaxParticleSize = 0.25f;
    m_CameraVelocityScale = 0.0f;
    m_UVAnimation = UVAnimation();
}

// Frames run left to right from the top row, with v growing upwards. In a 4 x 2 sheet, frame 0
// starts at (0, 0.5) and frame 5, column 1 of row 1, at (0.25, 0).
void ParticleRenderer::BuildFrames()
{
    int& x = m_UVAnimation.xTile;
    int& y = m_UVAnimation.yTile;
    x = std::max(x, 1);
    y = std::max(y, 1);
    // Multiplied in 64 bits: 65536 x 65536 tiles would overflow an int before the limit is tested.
    const int64_t count = int64_t(x) * int64_t(y);
    m_Frames.clear();
    // A single tile leaves the table empty, which the quad builder draws as the whole texture.
    if (count == 1)
        return;
    if (count > kMaxLegacySheetFrames)
    {
        ErrorStringMsg("A particle texture sheet of %d x %d tiles has more than %d frames: it is drawn whole", x, y,
                       int(kMaxLegacySheetFrames));
        return;
    }
    m_Frames.resize_uninitialized(uint32_t(count));
    for (int i = 0; i < int(count); ++i)
        m_Frames[uint32_t(i)] = Rectf{float(i % x) / float(x), 1.0f - 1.0f / float(y) - float(i / x) / float(y), 1.0f / float(x),
                                      1.0f / float(y)};
}

void ParticleRenderer::SetUVAnimationXTile(int tiles)
{
    // Raised to 1 before the comparison, so setting 0 on a sheet of 1 column changes nothing. An
    // unchanged count also leaves a table from SetFrames in place; a changed one replaces it.
    tiles = std::max(tiles, 1);
    if (tiles == m_UVAnimation.xTile)
        return;
    m_UVAnimation.xTile = tiles;
    BuildFrames();
}

void ParticleRenderer::SetUVAnimationYTile(int tiles)
{
    tiles = std::max(tiles, 1);
    if (tiles == m_UVAnimation.yTile)
        return;
    m_UVAnimation.yTile = tiles;
    BuildFrames();
}

void ParticleRenderer::SetFrames(const Rectf* frames, int count)
{
    // Null or a count not above 0 leaves the table empty, so the whole texture shows. The
    // rectangles are copied, and the tile limit of BuildFrames does not apply.
    m_Frames.clear();
    if (frames == nullptr || count <= 0)
        return;
    m_Frames.resize_uninitialized(uint32_t(count));
    std::copy(frames, frames + count, m_Frames.begin());
}

void ParticleRenderer::UpdateSceneRegistration()
{
    if (ParticleEmitter* emitter = GetComponent<ParticleEmitter>())
    {
        // Particles move without the transform moving, so the bounds are marked dirty here
        // whenever there are any to draw.
        const bool hasParticles = emitter->GetParticleCount() > 0;
        SetVisible(hasParticles);
        if (hasParticles)
            MarkBoundsDirty();
    }
    else
        SetPendingRegistration(false);
    Renderer::UpdateSceneRegistration();
}

void ParticleRenderer::UpdateMatrixAndBounds()
{
    TransformInfo& info = m_TransformInfo;
    Transform* transform = RefreshWorldMatrixIfMoved();
    if (!m_BoundsDirty)
        return;
    ParticleEmitter* emitter = GetComponent<ParticleEmitter>();
    if (emitter == nullptr)
    {
        info.localAABB = AABB::zero;
        info.worldAABB = AABB::zero;
        return;
    }
    const PrivateParticleInfo& particleInfo = emitter->GetPrivateInfo();
    Vector3f min = particleInfo.aabbMin;
    Vector3f max = particleInfo.aabbMax;
    // No particle has placed the box yet: a point at the particles' origin.
    if (!(min.x <= max.x && min.y <= max.y && min.z <= max.z))
        min = max = Vector3f{0, 0, 0};
    // A streak reaches behind its particle and may leave the emitter's box. At speed 2, length
    // scale 2, velocity scale 0 and size 1, the box is stretched to a point 2 units behind.
    if (m_StretchParticles == kLegacyStretched)
        for (const Particle& p : emitter->GetParticles())
        {
            const float v2 = SqrMagnitude(p.velocity);
            if (!(v2 > 0.00001f))
                continue;
            const Vector3f end = p.position - p.velocity * (m_VelocityScale + m_LengthScale * p.size / std::sqrt(v2));
            min = Vector3f{std::min(min.x, end.x), std::min(min.y, end.y), std::min(min.z, end.z)};
            max = Vector3f{std::max(max.x, end.x), std::max(max.y, end.y), std::max(max.z, end.z)};
        }
    // Half the diagonal of the largest particle, so a square's corner stays inside at any
    // rotation: size 2 pads by about 1.41.
    const float pad = particleInfo.maxParticleSize * kHalfSqrt2;
    AABB box;
    box.m_Center = (min + max) * 0.5f;
    box.m_Extent = (max - min) * 0.5f + Vector3f{pad, pad, pad};

    Vector3f position{0, 0, 0};
    Quaternionf rotation = Quaternionf::identity();
    if (transform)
        transform->GetPositionAndRotation(position, rotation);
    Matrix4x4f placement;
    // The particles' box is already in the space they live in, and the other box is derived from
    // it. The placement leaves out scale, as Render's particle matrix does.
    if (particleInfo.useWorldSpace)
    {
        info.worldAABB = box;
        info.localAABB = TransformAABB(box, placement.MakeInversePositionRotation(position, rotation));
    }
    else
    {
        info.localAABB = box;
        info.worldAABB = TransformAABB(box, placement.MakePositionRotation(position, rotation));
    }
}

void ParticleRenderer::Render(int, const VertexChannelBinding& channels)
{
    ParticleEmitter* emitter = GetComponent<ParticleEmitter>();
    if (emitter == nullptr || emitter->GetParticleCount() == 0)
        return;
    RenderManager* manager = GetRenderManagerPtr();
    Camera* camera = manager ? manager->GetCurrentCamera() : nullptr;
    if (camera == nullptr)
        return;
    GfxDevice& device = GetGfxDevice();
    DynamicVBO* vbo = device.GetDynamicVBO();
    if (vbo == nullptr)
        return;

    LegacyParticleQuadSettings s;
    s.mode = m_StretchParticles;
    Matrix4x4f view;
    device.GetViewMatrix(view);
    s.modelView = view;
    s.cameraVelocity = camera->GetVelocity();
    const PrivateParticleInfo& info = emitter->GetPrivateInfo();
    Transform* transform = emitter->GetComponent<Transform>();
    if (!info.useWorldSpace && transform)
    {
        // Particles in local space need their object's placement under the view; those in world
        // space need the view alone. The camera velocity goes into the same space because it is
        // subtracted from particle velocities.
        s.modelView.MultiplyInPlace(transform->GetLocalToWorldMatrixNoScale());
        s.cameraVelocity = transform->GetWorldToLocalMatrixNoScale().MultiplyVector3(s.cameraVelocity);
    }
    // The viewport's world width at the far plane bounds the drawn size.
    const Rectf rect = camera->GetPixelRect();
    const float farClip = camera->GetFar();
    const float farWidth = Magnitude(camera->ScreenToWorldPoint(Vector3f{rect.x + rect.width, rect.y, farClip}) -
                                     camera->ScreenToWorldPoint(Vector3f{rect.x, rect.y, farClip}));
    s.orthographic = camera->GetOrthographic();
    // Under perspective the visible width shrinks in proportion to depth, so dividing by the far
    // distance gives a limit per unit. With 1000 wide at far 500 and a maximum of 0.25, that is
    // 0.5 per unit: at depth 10 the view is 20 wide and the limit 5, a quarter of it.
    s.sizeLimit = s.orthographic ? farWidth * m_MaxParticleSize : farWidth * m_MaxParticleSize / farClip;
    s.cameraVelocityScale = m_CameraVelocityScale;
    s.velocityScale = m_VelocityScale;
    s.lengthScale = m_LengthScale;
    if (s.mode == kLegacyVerticalBillboard)
    {
        Transform* eye = camera->GetComponent<Transform>();
        const Vector3f forward = eye ? eye->TransformDirection(Vector3f{0, 0, 1}) : Vector3f{0, 0, 1};
        const Vector3f up{0, 1, 0};
        const Vector3f across = Cross(up, forward);
        const float length = Magnitude(across);
        s.axisW = up;
        // Looking straight up or down leaves no sideways direction; a zero axis collapses the
        // quads instead of dividing by zero.
        s.axisU = length > 0.00001f ? across / length : Vector3f{0, 0, 0};
    }
    s.frames = m_Frames.data();
    s.frameCount = int(m_Frames.size());
    s.cycles = m_UVAnimation.cycles;

    ParticleArray& particles = emitter->GetParticles();
    // Reorders the emitter's own array, so a particle's index may change with a draw. It comes
    // before the build because quads are written in array order.
    if (s.mode == kLegacySortedBillboard)
        SortLegacyParticlesByDepth(particles, s.modelView);

    const uint32_t count = particles.size();
    void* vertices = nullptr;
    void* indices = nullptr;
    // A failed reservation leaves before the view matrix is touched, so there is nothing to
    // restore.
    if (!vbo->ReserveChunk(kLegacyParticleChannels, 4 * count, 0, kDrawQuads, &vertices, &indices) || vertices == nullptr)
        return;
    BuildLegacyParticleQuads(particles.data(), count, s, static_cast<LegacyParticleVertex*>(vertices));
    vbo->CommitChunk(4 * count, 0);
    Matrix4x4f identity;
    identity.SetIdentity();
    // The corners are already in camera space; with the view left in place they would be
    // transformed twice.
    device.SetViewMatrix(identity);
    if (const MaterialPropertyBlock* block = GetCustomProperties())
        SetMaterialProperties(device, *block);
    vbo->DrawCommittedChunk(channels);
    device.SetViewMatrix(view);
}
