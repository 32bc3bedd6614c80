#pragma once
// The native side of a script terrain component: the settings the script pushes, the terrain
// data drawn and queried, the neighbours joined at the edges, and one renderer set per camera
// that drew the terrain recently (kept 100 frames after its last use). Terrain changes arrive
// as flags and are applied at the terrain's next cull. Main thread only.

#include "Foundation/Math/Vector2.h"
#include "Foundation/Math/Vector3.h"
#include "ObjectModel/PPtr.h"

#include <vector>

class Camera;
class GameObject;
class Material;
class Object;
class DetailRenderer;
class TerrainData;
class TerrainRenderer;
class TreeRenderer;
struct TreeInstance;

// The renderers of one camera.
struct TerrainCameraRenderers
{
    PPtr<Camera> camera;
    TerrainRenderer* terrain = nullptr;
    DetailRenderer* details = nullptr;
    TreeRenderer* trees = nullptr;
    int lastUsedFrame = 0;
};

class TerrainInstance
{
public:
    // Sets unused for more frames than this are dropped.
    static constexpr unsigned kRendererSetFrames = 100;
    enum EditorRenderFlags { kRenderHeightmap = 1, kRenderTrees = 2, kRenderDetails = 4, kRenderAll = 7 };

    explicit TerrainInstance(GameObject* gameObject);
    ~TerrainInstance();
    TerrainInstance(const TerrainInstance&) = delete;
    TerrainInstance& operator=(const TerrainInstance&) = delete;

    void OnEnable();
    void OnDisable();

    PPtr<TerrainData> GetTerrainData() const { return m_TerrainData; }
    void SetTerrainData(PPtr<TerrainData> data) { m_TerrainData = data; }
    GameObject* GetGameObject() const { return m_GameObject; }
    // The script component the instance was made for (none in native use).
    PPtr<Object> GetOwner() const { return m_Owner; }
    void SetOwner(PPtr<Object> owner) { m_Owner = owner; }
    // Made for a script component that no longer exists.
    bool IsOrphan() const;
    // Forgets the game object (it is being destroyed); the instance then draws nothing.
    void DetachGameObject() { m_GameObject = nullptr; }

    float GetHeightmapPixelError() const { return m_HeightmapPixelError; }
    void SetHeightmapPixelError(float value) { m_HeightmapPixelError = value; }
    int GetHeightmapMaximumLOD() const { return m_HeightmapMaximumLOD; }
    void SetHeightmapMaximumLOD(int value) { m_HeightmapMaximumLOD = value; }
    float GetBasemapDistance() const { return m_BasemapDistance; }
    void SetBasemapDistance(float value) { m_BasemapDistance = value; }
    int GetLightmapIndex() const { return m_LightmapIndex; }
    void SetLightmapIndex(int index);
    int GetLightmapSize() const { return m_LightmapSize; }
    float GetTreeDistance() const { return m_TreeDistance; }
    void SetTreeDistance(float value) { m_TreeDistance = value; }
    float GetTreeBillboardDistance() const { return m_TreeBillboardDistance; }
    void SetTreeBillboardDistance(float value) { m_TreeBillboardDistance = value; }
    float GetTreeCrossFadeLength() const { return m_TreeCrossFadeLength; }
    void SetTreeCrossFadeLength(float value) { m_TreeCrossFadeLength = value; }
    int GetTreeMaximumFullLODCount() const { return m_TreeMaximumFullLODCount; }
    void SetTreeMaximumFullLODCount(int value) { m_TreeMaximumFullLODCount = value; }
    float GetDetailObjectDistance() const { return m_DetailObjectDistance; }
    void SetDetailObjectDistance(float value) { m_DetailObjectDistance = value; }
    float GetDetailObjectDensity() const { return m_DetailObjectDensity; }
    // Kept in [0, 1].
    void SetDetailObjectDensity(float value);
    bool GetCastShadows() const { return m_CastShadows; }
    void SetCastShadows(bool value) { m_CastShadows = value; }
    bool GetDrawTreesAndFoliage() const { return m_DrawTreesAndFoliage; }
    void SetDrawTreesAndFoliage(bool value) { m_DrawTreesAndFoliage = value; }
    bool GetCollectDetailPatches() const { return m_CollectDetailPatches; }
    void SetCollectDetailPatches(bool value) { m_CollectDetailPatches = value; }
    PPtr<Material> GetMaterialTemplate() const { return m_MaterialTemplate; }
    void SetMaterialTemplate(PPtr<Material> material) { m_MaterialTemplate = material; }
    int GetEditorRenderFlags() const { return m_EditorRenderFlags; }
    void SetEditorRenderFlags(int flags) { m_EditorRenderFlags = flags; }
    int GetPendingChangeFlags() const { return m_PendingChanges; }

    void SetNeighbors(TerrainInstance* left, TerrainInstance* top, TerrainInstance* right, TerrainInstance* bottom);
    TerrainInstance* GetLeftNeighbor() const { return m_Left; }
    TerrainInstance* GetRightNeighbor() const { return m_Right; }
    TerrainInstance* GetTopNeighbor() const { return m_Top; }
    TerrainInstance* GetBottomNeighbor() const { return m_Bottom; }
    // Drops every link to the instance (it is going away).
    void Unlink(const TerrainInstance* instance);

    Vector3f GetPosition() const;
    int GetLayer() const;
    const Vector3f& GetLastPosition() const { return m_LastPosition; }
    void SetLastPosition(const Vector3f& position) { m_LastPosition = position; }

    void FlushRenderers();
    void GarbageCollectRenderers();
    void ApplyPendingChanges();
    void OnTerrainChanged(int flags);
    // The set of the render manager's current camera, made when missing; null when the camera
    // does not see the terrain's layer or there is no terrain data.
    TerrainCameraRenderers* GetRenderersForCamera();
    // The current camera's terrain renderer, never made here.
    TerrainRenderer* GetTerrainRendererForCamera();
    const std::vector<TerrainCameraRenderers>& GetRendererSets() const { return m_Renderers; }

    float SampleHeight(const Vector3f& worldPosition) const;
    void ApplyDelayedHeightmapModification();
    void AddTreeInstance(const TreeInstance& tree);
    void RemoveTrees(const Vector2f& position, float radius, int prototypeIndex);

private:
    // Adds the region of the height edit being told to the pending one.
    void AddPendingRegion();
    void DestroySet(TerrainCameraRenderers& set);

    PPtr<TerrainData> m_TerrainData;
    PPtr<Object> m_Owner;
    Vector3f m_LastPosition{0, 0, 0};
    GameObject* m_GameObject;
    float m_HeightmapPixelError = 5.0f;
    int m_HeightmapMaximumLOD = 0;
    float m_BasemapDistance = 1000.0f;
    int m_LightmapIndex = -1;
    int m_LightmapSize = 1024;
    float m_TreeDistance = 5000.0f;
    float m_TreeBillboardDistance = 50.0f;
    float m_TreeCrossFadeLength = 5.0f;
    int m_TreeMaximumFullLODCount = 50;
    float m_DetailObjectDistance = 80.0f;
    float m_DetailObjectDensity = 1.0f;
    bool m_CastShadows = true;
    bool m_DrawTreesAndFoliage = true;
    bool m_CollectDetailPatches = true;
    PPtr<Material> m_MaterialTemplate;
    TerrainInstance* m_Left = nullptr;
    TerrainInstance* m_Right = nullptr;
    TerrainInstance* m_Bottom = nullptr;
    TerrainInstance* m_Top = nullptr;
    int m_EditorRenderFlags = kRenderAll;
    int m_PendingChanges = 0;
    // The samples the pending height edits touched (their union), and whether one of them
    // touched the whole grid.
    int m_PendingRegion[4] = {0, 0, 0, 0};
    bool m_PendingWholeGrid = false;
    std::vector<TerrainCameraRenderers> m_Renderers;
};
