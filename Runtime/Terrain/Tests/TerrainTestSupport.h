#pragma once
// The object runtime with the scene, time and physics classes and the terrain module, as the
// engine starts them; every live object goes at tear-down. A small recorder component logs the
// terrain messages its game object receives.

#include "TestSupport/SceneRuntime.h"
#include "TestSupport/LogCapture.h"

#include "Scene/GameObject.h"
#include "Terrain/TerrainData.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Records "OnTerrainChanged" on its game object: "<game object> <flags>".
class TerrainChangeRecorder : public Component
{
    ORBEL_CLASS(TerrainChangeRecorder, Component, 21)
    TerrainChangeRecorder(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    static void InitializeClass();
    void OnTerrainChanged(int flags);
    // Run for each message, after recording it.
    std::function<void(int flags)> onMessage;
};
ORBEL_DECLARE_CLASS_ENTRY(TerrainChangeRecorder);

extern std::vector<std::string> gTerrainMessages;

class TerrainTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // An asset from code with a heightmap of the requested resolution and the terrain size.
    static TerrainData& MakeTerrainData(int resolution, const Vector3f& size, const char* name = "Hill");
    // An active game object with a Transform at the position.
    static GameObject& MakeObject(const char* name, const Vector3f& position);
    template<class T> static T& Add(GameObject& gameObject) { return *static_cast<T*>(AddComponent(gameObject, T::kClassID)); }
    static Component* AddComponent(GameObject& gameObject, int classID);
    // Whether an error containing the text was logged, and how many errors contain it.
    static bool LoggedError(const std::string& text);
    static int CountErrors(const std::string& text);
    static void ClearLog();

    std::unique_ptr<LogCapture> m_Log;
};
