#pragma once
// Draws the particles of the older emitter on the same game object: one camera-facing, flat or
// stretched quad per particle, built each time a camera draws the renderer, in one draw through
// the device's streaming buffer. It can run the particles through the tiles of a texture sheet
// by their remaining energy, keeps the emitter's particles sorted back to front in the sorted
// mode, and takes its bounds from the emitter's particle bounds.
#include "LegacyParticles/Particle.h"

#include "Renderers/Renderer.h"

#include "Foundation/Math/Matrix4x4.h"
#include "Foundation/Math/Rect.h"

#include <cstdint>

enum LegacyParticleRenderMode
{
    kLegacyBillboard = 0,
    kLegacyStretchedAhead = 1,
    kLegacySortedBillboard = 2,
    kLegacyStretched = 3,
    kLegacyHorizontalBillboard = 4,
    kLegacyVerticalBillboard = 5,
};

// One corner as the streaming buffer takes it (mask 0x0F): camera-space position, normal,
// colour, first texture coordinate.
struct LegacyParticleVertex
{
    Vector3f position;
    Vector3f normal;
    ColorRGBA32 color;
    float uv[2];
};
static_assert(sizeof(LegacyParticleVertex) == 36, "a legacy particle corner is 36 bytes");

// What shapes the quads of one draw, worked out once.
struct LegacyParticleQuadSettings
{
    int mode = kLegacyBillboard;
    Matrix4x4f modelView;              // particle space to camera space
    bool orthographic = false;
    float sizeLimit = 0.0f;            // orthographic: the largest size; else the largest per unit of depth
    Vector3f cameraVelocity{0, 0, 0};  // particle space
    float cameraVelocityScale = 0.0f;
    float velocityScale = 0.0f;
    float lengthScale = 2.0f;
    Vector3f axisU{1, 0, 0};           // flat and upright squares, particle space
    Vector3f axisW{0, 0, 1};
    const Rectf* frames = nullptr;
    int frameCount = 0;
    float cycles = 1.0f;
};

// Four corners per particle into out, in the mode's corner order.
void BuildLegacyParticleQuads(const Particle* particles, uint32_t count, const LegacyParticleQuadSettings& settings,
                              LegacyParticleVertex* out);
// Orders the particles by camera depth under modelView, farthest first; equal depths keep their
// order.
void SortLegacyParticlesByDepth(ParticleArray& particles, const Matrix4x4f& modelView);

class ParticleRenderer : public Renderer
{
    ORBEL_CLASS(ParticleRenderer, Renderer, 26)
public:
    ParticleRenderer(MemoryLabel label, ObjectCreationMode mode);
    ~ParticleRenderer() override;
    ORBEL_DECLARE_OBJECT_SERIALIZE()

    void OnLoadedOrCreated(int awakeMode) override;
    void CheckConsistency() override;
    void Reset() override;

    void Render(int subsetIndex, const VertexChannelBinding& channels) override;
    void UpdateMatrixAndBounds() override;
    void UpdateSceneRegistration() override;

    // The emitter moved its particles: the scene entry is refreshed before the next rendering.
    void RequestBoundsRefresh() { SetPendingRegistration(true); }

    // ---- Script-facing
    int GetUVAnimationXTile() const { return m_UVAnimation.xTile; }
    int GetUVAnimationYTile() const { return m_UVAnimation.yTile; }
    float GetUVAnimationCycles() const { return m_UVAnimation.cycles; }
    // Values not greater than 0 store 1; a change rebuilds the frame table.
    void SetUVAnimationXTile(int tiles);
    void SetUVAnimationYTile(int tiles);
    void SetUVAnimationCycles(float cycles) { m_UVAnimation.cycles = cycles > 0.0f ? cycles : 0.0f; }
    int GetFrameCount() const { return int(m_Frames.size()); }
    const Rectf* GetFrames() const { return m_Frames.data(); }
    // Replaces the frame table; the tile counts stay.
    void SetFrames(const Rectf* frames, int count);

    int m_StretchParticles = kLegacyBillboard;
    float m_LengthScale = 2.0f;
    float m_VelocityScale = 0.0f;
    float m_MaxParticleSize = 0.25f;
    float m_CameraVelocityScale = 0.0f;

    struct UVAnimation
    {
        int xTile = 1;
        int yTile = 1;
        float cycles = 1.0f;
        static const char* GetTypeString() { return "UVAnimation"; }
        template<class TransferFunction> void Transfer(TransferFunction& transfer);
    };
    UVAnimation m_UVAnimation;

private:
    void BuildFrames();

    dynamic_array<Rectf> m_Frames;
};

ORBEL_DECLARE_CLASS_ENTRY(ParticleRenderer);
