// Frames of a level with baked occlusion data on the device: what the data hides from the
// camera's cell is neither drawn nor counted, and shows once the camera moves past the occluder.
// The occluder has no renderer of its own, so only culling can hide the square. The suite also
// runs on the ES 2.0 device.
#include "TestSupport/CameraDeviceFixture.h"

#include "Camera/RendererScene.h"
#include "Camera/SceneSettings.h"

#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GameManager.h"
#include "OcclusionDataWriter/OcclusionDataWriter.h"
#include "Renderers/MeshRenderer.h"
#include "Scene/Transform.h"

namespace
{
typedef CameraDeviceTest OcclusionRenderTest;
} // namespace

TEST_F(OcclusionRenderTest, TheHiddenSquareIsDrawnOnlyFromBeyondTheOccluder)
{
    Material& red = Unlit({255, 0, 0});
    MeshRenderer& square = Place("Far", Square(8.0f), &red, {0, 0, 30});
    Camera& camera = Viewer("Eye", {0, 0, 255});
    // Three cells along z (-20..0, 0..20, 20..40) with an occluder across the middle one at
    // z 9..11.
    OcclusionDataWriter writer({-100, -100, -20}, {200, 200, 20}, 1, 1, 3);
    writer.AddObject(0, {-4, -4, 29.9f}, {4, 4, 30.1f});
    writer.AddOccluder({-1000, -1000, 9}, {1000, 1000, 11});
    writer.Bake();
    const std::vector<uint8_t> block = writer.Write();
    SceneSettings* settings = CreateObjectFromCode<SceneSettings>();
    settings->SetPVSData(block.data(), block.size());
    settings->SetPVSObjectsArray({PPtr<Renderer>(&square)});
    SetManagerInContext(kSceneSettingsIndex, settings);
    // As a loaded level's settings do: the camera loop rebuilds the scene's occlusion state.
    settings->OnLoadedOrCreated(kDidLoadFromMainThread);

    const struct
    {
        float cameraZ;
        bool occlusionCulling;
        Color3 centre;
        int draws;
    } frames[] = {
        {-10, true, {0, 0, 255}, 0},  // behind the occluder: hidden
        {15, true, {255, 0, 0}, 1},   // past it
        {-10, false, {255, 0, 0}, 1}, // without occlusion culling the planes alone decide
        {-10, true, {0, 0, 255}, 0},
    };
    for (const auto& frame : frames)
    {
        camera.GetComponent<Transform>()->SetPosition({0, 0, frame.cameraZ});
        camera.SetUseOcclusionCulling(frame.occlusionCulling);
        EXPECT_EQ(RenderFrame(), frame.draws) << frame.cameraZ;
        ExpectPixelColor(frame.centre, kViewSize / 2, kViewSize / 2, "the centre");
    }
    EXPECT_EQ(GetRendererScene().GetStaticObjectCount(), 1);
    SetManagerInContext(kSceneSettingsIndex, nullptr);
}
