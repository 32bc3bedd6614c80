#pragma once

#include "Foundation/Math/Color.h"
#include "Foundation/Math/Vector2.h"
#include "Foundation/Math/Vector3.h"
#include "Foundation/Math/Vector4.h"
#include "ObjectModel/PPtr.h"
#include "Scene/Behaviour.h"
#include "Scene/BehaviourManager.h"

#include <cstdint>
#include <vector>

class KitCloth;
class KitClothMesh;
class KitScene;
class Mesh;
struct KitClothDesc;
struct KitClothMeshData;

// The lists a cloth is simulated from and drawn from. The kit writes the simulation positions,
// normals, indices and parent indices (its receive lists, sized once with room for tearing) and the
// kit counts after every step. In the shared layout the renderer draws the simulation lists; in
// the split layout (the mesh has vertices that share a position but not their texture coordinates
// or colours) it draws the render lists, one render vertex per mesh vertex, each taking the
// position and normal of the simulated vertex the weld map names.
struct ClothMeshData
{
    uint32_t simulationVertexCount = 0;
    uint32_t kitVertexCount = 0;
    uint32_t renderVertexCount = 0;
    uint32_t simulationIndexCount = 0;
    uint32_t kitIndexCount = 0;
    uint32_t renderIndexCount = 0;
    uint32_t kitParentCount = 0;
    std::vector<Vector3f> simulationPositions;
    std::vector<Vector3f> renderPositions;
    std::vector<Vector3f> simulationNormals;
    std::vector<Vector3f> renderNormals;
    std::vector<uint16_t> simulationIndices;
    std::vector<uint16_t> renderIndices;
    std::vector<Vector4f> tangents;
    std::vector<Vector2f> uv0;
    std::vector<Vector2f> uv1;
    std::vector<ColorRGBA32> colors;
    std::vector<uint16_t> parentIndices;
    std::vector<uint16_t> weldMap;
    // The drawn lists are the render lists.
    bool split = false;

    const std::vector<Vector3f>& DrawnPositions() const { return split ? renderPositions : simulationPositions; }
    const std::vector<Vector3f>& DrawnNormals() const { return split ? renderNormals : simulationNormals; }
    const std::vector<uint16_t>& DrawnIndices() const { return split ? renderIndices : simulationIndices; }
    void ClearCounts();
};

// Base of the two cloth components: the simulation settings both share, pushed into the live kit
// cloth at once, the kit cloth and the mesh data it writes into, the acceleration handed to the kit
// every step, and sleeping while the component is disabled or its renderer hidden. Main thread
// only; the kit writes the mesh data while it fetches a step's results.
class Cloth : public Behaviour
{
    ORBEL_ABSTRACT_CLASS(Cloth, Behaviour, 183)
    ORBEL_DECLARE_OBJECT_SERIALIZE()

    // A property change wakes the kit cloth for this long (20 steps of 0.02 s).
    static constexpr float kWakeCounter = 0.39999998f;

    Cloth(MemoryLabel label, ObjectCreationMode mode);
    ~Cloth() override;

    void Reset() override;
    void OnLoadedOrCreated(int awakeMode) override;
    void Deactivate(int mode) override;
    void FixedUpdate() override;
    void SetEnabled(bool enabled) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    virtual void ProcessMeshData();
    virtual void PauseSimulation();
    virtual void ResumeSimulation();
    virtual void CreateCloth() = 0;
    virtual void ReleaseCloth();

    // ---- Settings
    float GetBendingStiffness() const { return m_BendingStiffness; }
    void SetBendingStiffness(float value);
    float GetStretchingStiffness() const { return m_StretchingStiffness; }
    void SetStretchingStiffness(float value);
    float GetDamping() const { return m_Damping; }
    void SetDamping(float value);
    float GetThickness() const { return m_Thickness; }
    void SetThickness(float value);
    bool GetUseGravity() const { return m_UseGravity; }
    void SetUseGravity(bool value);
    bool GetSelfCollision() const { return m_SelfCollision; }
    void SetSelfCollision(bool value);
    Vector3f GetExternalAcceleration() const { return m_ExternalAcceleration; }
    void SetExternalAcceleration(const Vector3f& value);
    Vector3f GetRandomAcceleration() const { return m_RandomAcceleration; }
    void SetRandomAcceleration(const Vector3f& value);

    // Adds (suspend) or removes one reason to hold the kit cloth asleep.
    void ChangeSuspendCount(bool suspend);
    int GetSuspendCount() const { return m_SuspendCount; }
    bool IsPaused() const { return m_Paused; }
    bool HasWakeRequest() const { return m_WakeRequest; }

    KitCloth* GetKitCloth() const { return m_KitCloth; }
    KitScene* GetKitScene() const { return m_KitScene; }
    PPtr<Mesh> GetMeshReference() const { return m_Mesh; }

    // ---- Mesh data
    // Fills the lists from the mesh: welded positions and triangles, the layout, room for tearing
    // (capacityFactor x the counts), normals and attributes; positions and normals into world space
    // when asked. False (nothing built) when the mesh cannot be extracted.
    bool SetupMeshData(bool transformToWorld, bool simulationOnly, int capacityFactor);
    // The kit cloth mesh cooked from the simulation lists, or null ("Failed cooking cloth").
    KitClothMesh* CookClothMesh(bool tearable);
    void FillMeshDataDesc(KitClothMeshData& desc);
    void FillClothDesc(KitClothDesc& desc, bool tearable);
    ClothMeshData& GetMeshData() { return m_Data; }
    const std::vector<Vector3f>& GetVertices() const { return m_Data.simulationPositions; }
    const std::vector<Vector3f>& GetNormals() const { return m_Data.simulationNormals; }

    // The shared random generator: a fraction in [0, 1); restarted from its seed after every
    // level load.
    static float RandomFraction();
    static void ResetRandomGenerator();
    // The shared generator's four state words (the state hash reads them).
    static void GetRandomState(uint32_t words[4]);

    static void InitializeClass();
    static void CleanupClass();

protected:
    // The kit cloth and its cooked mesh go to the kit again; kit scene kept by the subclass.
    void DestroyKitCloth();
    // The uniform acceleration of this step: external plus the random part.
    Vector3f RandomizedAcceleration(const Vector3f& base);
    void StoreFlag(uint32_t flag, bool set);
    // Logs the message of an out-of-range value and answers the value used instead.
    float CheckUnit(float value);
    float CheckPositive(float value);
    float CheckNonNegative(float value);
    void MarkWakeIfChanged(float& member, float value);

    PPtr<Mesh> m_Mesh;
    float m_BendingStiffness;
    float m_StretchingStiffness;
    float m_Damping;
    float m_Thickness;
    bool m_UseGravity;
    bool m_SelfCollision;
    Vector3f m_ExternalAcceleration;
    Vector3f m_RandomAcceleration;
    KitCloth* m_KitCloth = nullptr;
    KitScene* m_KitScene = nullptr;
    int m_SuspendCount = 0;
    bool m_Paused = false;
    bool m_WakeRequest = false;
    ClothMeshData m_Data;
    BehaviourListNode m_UpdateNode;
};

ORBEL_DECLARE_CLASS_ENTRY(Cloth);

// A stored list whose elements take at least elementBytes each: reading refuses a count the stored
// bytes cannot hold (the list stays empty); the other transfers take the list as it is.
template<class TransferFunction, class List>
void TransferCheckedList(TransferFunction& transfer, List& list, const char* name, size_t elementBytes)
{
    if constexpr (TransferFunction::IsReading())
    {
        uint32_t count = 0;
        transfer.Transfer(count, "size");
        list.clear();
        if (!transfer.CheckCount(count, elementBytes))
            return;
        list.resize(count);
        for (auto& element : list)
            transfer.Transfer(element, "data");
    }
    else
        transfer.Transfer(list, name);
}
