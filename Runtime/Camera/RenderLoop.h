#pragma once

// A camera's render loop: the render queue built from its cull results (one entry per visible
// renderer and material slot), split at queue 2500 into an opaque and a transparent part, each
// drawn by the rendering path; the skybox between the two; the ordering keys every path sorts
// by; the walk over the render manager's custom render objects; the per-object scale and LOD
// fade; and the textures borrowed for one render.

#include "Camera/ImageFilters.h"
#include "Foundation/Math/Matrix4x4.h"
#include "Foundation/Math/Rect.h"
#include "Foundation/Math/Vector3.h"
#include "Foundation/Math/Vector4.h"
#include "Foundation/Memory/StlAllocator.h"

#include <cstdint>
#include <map>
#include <vector>

class Camera;
class CustomRenderObject;
class GfxDevice;
class Material;
class Object;
class RenderTexture;
class Shader;
struct CullResults;
struct VisibleNode;

enum { kQueueSplit = 2500, kOpaqueQueueEnd = 2501, kTransparentQueueEnd = 5000 };

struct RenderQueueEntry
{
    Material* material;
    int16_t queue;
    uint16_t subset;
    int16_t subshader;     // -1: the shader's active subshader
    uint16_t materialSlot;
    uint16_t lightmapIndex;
    int32_t staticBatch;   // 0: not statically batched
    float sortDistance;    // distance key minus the renderer's sorting fudge
    float viewDepth;       // in front of the camera along the view direction
    const VisibleNode* node;
    Shader* shader;        // the replacement shader when one is in use
    uint32_t layering;     // sorting layer (low 16 bits), sorting order (high 16 bits)
};
typedef std::vector<RenderQueueEntry> RenderQueue;

// One pass of one entry as the forward and vertex-lit paths sort them: the entry index and the
// pass key (pass index in bits 0-7; light mode and the first-pass and two-or-more-passes bits
// as the path packs them).
struct RenderPassRecord
{
    int entry;
    uint32_t passKey;
};

enum
{
    kForwardFirstPassBit = 1u << 24,
    kForwardMultiPassBit = 1u << 25,
    kVertexLitFirstPassBit = 1u << 16,
    kVertexLitMultiPassBit = 1u << 17,
};

// The orderings of the paths over the entries (Less is the strict order). The forward and
// vertex-lit ones sort pass records, their entry index the last key, so the order is total; the
// light pre-pass sorts entries, and equal ones may end in any order.
bool ForwardOpaqueLess(const RenderQueue& queue, const RenderPassRecord& a, const RenderPassRecord& b);
bool ForwardTransparentLess(const RenderQueue& queue, const RenderPassRecord& a, const RenderPassRecord& b);
bool VertexLitOpaqueLess(const RenderQueue& queue, const RenderPassRecord& a, const RenderPassRecord& b);
bool VertexLitTransparentLess(const RenderQueue& queue, const RenderPassRecord& a, const RenderPassRecord& b);
bool PrePassLess(const RenderQueueEntry& a, const RenderQueueEntry& b);

// The render queue index a material slot draws at: the material's own queue when it sets one
// (0 or more), else the replacement subshader's or shader's, else the material's shader's;
// clamped to the 16-bit range so that no value wraps into the other part.
int ComputeRenderQueue(const Material& material, Shader* replacement, int replacementSubShader);
// The same with the material's shader already resolved (its queue read when neither the
// material nor a replacement sets one; null for 2000).
int ComputeRenderQueue(const Material& material, Shader* materialShader, Shader* replacement, int replacementSubShader);

// The subshader of the replacement shader a material's shader draws with: 0 without a tag, else
// the first whose tag has the value the material's shader's active subshader gives it; -2 when
// the material's shader has no value or no subshader matches (the slot draws nothing).
int FindReplacementSubShader(Shader& replacement, bool useTag, int tagID, Shader* materialShader);

// The device's per-object vector (0, 0, fade, inverse scale); "ENABLE_LOD_FADE" on for every
// fade but exactly 0.999.
void SetObjectScaleAndLODFade(GfxDevice& device, float fade, float inverseScale);
void InitLODFadeKeyword();

// The custom render objects of the render manager, walked once per part in queue order.
class CustomRenderObjectCursor
{
public:
    // Nothing is invoked when skip is set.
    CustomRenderObjectCursor(Camera& camera, int queueLow, int queueHigh, bool skip);
    // Every object whose queue is at most `queue`, not yet invoked (and not below the part).
    void InvokeUpTo(int queue);
    // Every object left below the part's end.
    void InvokeRest();

private:
    void InvokeWhile(int bound, bool inclusive);

    Camera& m_Camera;
    const std::multimap<int, CustomRenderObject*>* m_Objects;
    std::multimap<int, CustomRenderObject*>::const_iterator m_Cursor;
    int m_Low, m_High;
    bool m_Skip;
};

// What the paths share about one entry: the light mode of a pass and the options it requires
// (its light-mode word's high and low halves), the lights culling found for the node (indices into
// the cull results' visible lights), and the object the light selection reads.
namespace Vexil { class Pass; }
struct LightSelectionObject;
int GetPassLightMode(Vexil::Pass& pass);
uint32_t GetPassRequiredOptions(Vexil::Pass& pass);
const int* GetNodeLightIndices(const CullResults& results, const VisibleNode* node, int& outCount);
LightSelectionObject MakeLightSelectionObject(const VisibleNode& node);

// What two consecutive draws of the forward and vertex-lit paths must share, besides their
// lights, to skip all set-up and be batched (floats: inverse scale within 1e-6, LOD fade within
// 0.0625).
struct PathDrawState
{
    int rendererType = -1;
    int transformType = -1;
    float inverseScale = 1.0f;
    float lodFade = 0.0f;
    const Material* material = nullptr;
    const Shader* shader = nullptr;
    int subshader = -1;
    int lightMode = -1;
    int pass = -1;
    int lightmapIndex = -1;
    Vector4f lightmapST{1, 1, 0, 0};
    uint32_t propertyBlockHash = 0;

    // Filled from the entry; the lightmap tiling is the identity for statically batched ones.
    void Set(const RenderQueueEntry& entry, int subshaderIndex, int passIndex, int passLightMode, float invScale, float fade);
    bool SameAs(const PathDrawState& other) const;
};

// The arrays of one part live as long as its drawing.
template<class T>
using PartArray = std::vector<T, LabelledAllocator<T, kMemTempAlloc>>;

// Sorts a part's pass records by one of the orderings above. The order is total, so records
// already in it (a queue built in the order it draws, as a still scene's is) are left as they
// are after one pass over them.
typedef bool (*PassRecordLess)(const RenderQueue& queue, const RenderPassRecord& a, const RenderPassRecord& b);
void SortPassRecords(const RenderQueue& queue, PartArray<RenderPassRecord>& records, PassRecordLess less);

enum { kMaxTemporaryTextures = 8 };

class RenderLoop
{
public:
    explicit RenderLoop(Camera& camera);

    // Builds the queue from the cull results and draws both parts with the path, the skybox
    // between them.
    void Render(int renderPath, CullResults& cullResults, bool skipCustomRenderObjects);

    Camera& GetCamera() const { return m_Camera; }
    CullResults* GetCullResults() const { return m_CullResults; }
    const Matrix4x4f& GetViewMatrix() const { return m_ViewMatrix; }
    const Rectf& GetRenderRect() const { return m_RenderRect; }
    const Vector3f& GetCameraPosition() const { return m_CameraPosition; }
    int GetQueueLow() const { return m_QueueLow; }
    int GetQueueHigh() const { return m_QueueHigh; }
    bool GetSkipCustomRenderObjects() const { return m_SkipCustomRenderObjects; }
    const RenderQueue& GetOpaqueQueue() const { return m_Opaque; }
    const RenderQueue& GetTransparentQueue() const { return m_Transparent; }

    // The camera's image filters.
    ImageFilters& GetImageFilters() { return m_ImageFilters; }
    // Runs the after-opaque or the final chain into the destination (null for the back
    // buffer); a camera drawing straight into the back buffer hands the chain a copy of its
    // viewport, and after the opaque chain the scene continues where that chain ended.
    void ApplyImageFilters(RenderTexture* destination, bool afterOpaque);

    // Borrowed render textures, given back to the temporary pool at the end of the camera's
    // render with the frame's grab-pass textures; false when the eight slots are full.
    bool AddTemporaryTexture(RenderTexture* texture);
    void ReleaseTemporaryTextures();
    int GetTemporaryTextureCount() const { return m_TemporaryTextureCount; }

private:
    void PrepareFrame(bool skipCustomRenderObjects);
    void BuildQueue(const CullResults& cullResults);

    Camera& m_Camera;
    CullResults* m_CullResults = nullptr;
    Matrix4x4f m_ViewMatrix;
    Rectf m_RenderRect{0, 0, 0, 0};
    Vector3f m_CameraPosition{0, 0, 0};
    bool m_ViewPlaneDistances = false;
    bool m_SkipCustomRenderObjects = false;
    int m_QueueLow = 0;
    int m_QueueHigh = kOpaqueQueueEnd;
    RenderQueue m_Opaque;
    RenderQueue m_Transparent;
    RenderTexture* m_TemporaryTextures[kMaxTemporaryTextures] = {};
    int m_TemporaryTextureCount = 0;
    ImageFilters m_ImageFilters;
};

RenderLoop* CreateRenderLoop(Camera& camera);
void DeleteRenderLoop(RenderLoop* loop);
