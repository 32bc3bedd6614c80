#pragma once

// The navigation classes on the scene runtime: a time manager stepping 1/30 s per frame, the
// layer table, and helpers making a mesh asset from written tiles, loading it as the scene's
// settings do, and placing agents on game objects.

#include "NavTestTiles.h"
#include "TestSupport/SceneRuntime.h"

#include "TestSupport/TempFolder.h"

#include "Navigation/NavMesh.h"
#include "Navigation/NavMeshAgent.h"
#include "Navigation/NavMeshLayers.h"
#include "Navigation/NavMeshManager.h"
#include "Navigation/NavMeshSettings.h"
#include "Navigation/NavMeshObstacle.h"
#include "Navigation/OffMeshLink.h"

#include "ObjectModel/ClassRegistry.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/TimeManager.h"
#include "Scene/Transform.h"

#include <gtest/gtest.h>

#include <vector>

// The ground strip: cells (0..columns-1, 0), x 0 to 10 × columns, z 0 to 10, at y 0.
inline std::vector<uint8_t> GroundStripSet(int columns)
{
    NavMeshWriter writer(TestParams());
    for (int x = 0; x < columns; ++x)
        writer.AddTile(CellTile(x, 0));
    return writer.Write();
}

class NavSceneTest : public ::testing::Test
{
protected:
    void SetUp() override { StartRuntime(); }
    // The navigation classes, then the given one (none: a class of no consequence again).
    void StartRuntime(void (*moreClasses)() = &RegisterClass_Transform)
    {
        StartSceneRuntime({&RegisterClass_Transform, &RegisterClass_TimeManager, &RegisterClass_NavMeshLayers,
                           &RegisterClass_NavMesh, &RegisterClass_NavMeshAgent, &RegisterClass_NavMeshSettings,
                           &RegisterClass_OffMeshLink, &RegisterClass_NavMeshObstacle, moreClasses});
        MakeManagers();
    }
    // Every object goes; the time manager and the layer table are made again.
    void ResetScene()
    {
        DeleteLiveObjects();
        SetManagerInContext(kNavMeshSettingsIndex, nullptr);
        MakeManagers();
    }
    void MakeManagers()
    {
        m_Time = static_cast<TimeManager*>(CreateGameManagerFromCode(TimeManager::kClassID));
        m_Time->SetCaptureFramerate(30);
        SetManagerInContext(kTimeManagerIndex, m_Time);
        m_Layers = static_cast<NavMeshLayers*>(CreateGameManagerFromCode(NavMeshLayers::kClassID));
        SetManagerInContext(kNavMeshLayersIndex, m_Layers);
    }
    void TearDown() override
    {
        DeleteLiveObjects();
        for (int slot : {kTimeManagerIndex, kNavMeshLayersIndex, kNavMeshSettingsIndex})
            SetManagerInContext(slot, nullptr);
        StopSceneRuntime();
    }

    NavMesh& MakeMesh(const std::vector<uint8_t>& set, const std::vector<HeightmapData>& heightmaps = {})
    {
        NavMesh* mesh = CreateObjectFromCode<NavMesh>();
        mesh->SetMeshData(set);
        mesh->SetHeightmaps(heightmaps);
        mesh->Create();
        return *mesh;
    }
    // The scene's settings naming the mesh, woken as a loaded level wakes them.
    NavMeshSettings& LoadScene(NavMesh* mesh)
    {
        NavMeshSettings* settings = CreateObjectFromCode<NavMeshSettings>();
        SetManagerInContext(kNavMeshSettingsIndex, settings);
        settings->SetNavMesh(mesh);
        settings->OnLoadedOrCreated(kDidLoadFromMainThread);
        return *settings;
    }
    NavMesh& LoadGroundStrip(int columns = 4)
    {
        NavMesh& mesh = MakeMesh(GroundStripSet(columns));
        LoadScene(&mesh);
        return mesh;
    }
    NavMeshAgent& MakeAgent(const char* name, const Vector3f& position, const Vector3f& scale = {1.0f, 1.0f, 1.0f})
    {
        const char* components[] = {"Transform", nullptr};
        GameObject& gameObject = CreateGameObject(name, components);
        Transform& transform = *gameObject.GetComponent<Transform>();
        transform.SetPosition(position);
        transform.SetLocalScale(scale);
        const char* agent[] = {"NavMeshAgent", nullptr};
        AddComponentsByName(gameObject, agent);
        return *gameObject.GetComponent<NavMeshAgent>();
    }
    static NavCrowd& Crowd() { return *GetNavMeshManager()->GetCrowd(); }
    static const NavCrowdAgent& CrowdAgent(const NavMeshAgent& agent) { return *Crowd().GetAgent(agent.GetCrowdSlot()); }
    static Transform& TransformOf(NavMeshAgent& agent) { return *agent.GetComponent<Transform>(); }
    // One frame of the navigation step.
    void Step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i)
        {
            m_Time->Update();
            GetNavMeshManager()->Update();
        }
    }

    NavMeshAgent& LoadStoredAgent(const std::vector<uint32_t>& after, uint32_t value);

    TimeManager* m_Time = nullptr;
    NavMeshLayers* m_Layers = nullptr;
    ScopedTempFolder m_Folder{"orbel-nav-"};
    int m_Levels = 0;
};
