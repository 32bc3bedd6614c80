// The tree component puts the wind into its mesh renderer before the tree is drawn.
#include "TerrainTestSupport.h"

#include "Terrain/Tree.h"

#include "Camera/WindZone.h"
#include "Renderers/MeshRenderer.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/MessageIdentifier.h"
#include "Scene/Transform.h"
#include "Shaders/MaterialPropertyBlock.h"

TEST_F(TerrainTest, ATreeTakesTheWindIntoItsRendererInItsOwnSpace)
{
    // A directional zone blowing along world +z at strength 2, turbulence 0.5, without pulse.
    static const char* const kZone[] = {"Transform", "WindZone", nullptr};
    GameObject& wind = CreateGameObject("Wind", kZone);
    WindZone& zone = *wind.GetComponent<WindZone>();
    zone.SetWindMain(2.0f);
    zone.SetWindTurbulence(0.5f);
    zone.SetWindPulseMagnitude(0.0f);

    static const char* const kTree[] = {"Transform", "MeshFilter", "MeshRenderer", "Tree", nullptr};
    GameObject& tree = CreateGameObject("Tree", kTree);
    // Turned a quarter about y: its +x faces world -z, so the wind blows along its -x.
    tree.GetComponent<Transform>()->SetLocalEulerAngles({0, 90, 0});
    EXPECT_EQ(16u, tree.GetComponent<Tree>()->GetMessageInterest());
    MessageData data;
    tree.SendMessageToComponents(kOnWillRenderObject, data);

    MeshRenderer& renderer = *tree.GetComponent<MeshRenderer>();
    MaterialPropertyBlock block;
    renderer.GetPropertyBlock(block);
    const float* value = block.GetVector(FastPropertyName("_Wind"));
    ASSERT_NE(nullptr, value);
    const float expected[4] = {-2.0f, 0.0f, 0.0f, 0.5f};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(expected[i], value[i], 1e-4f) << i;

    // Without a mesh renderer nothing happens.
    static const char* const kBare[] = {"Transform", "Tree", nullptr};
    GameObject& bare = CreateGameObject("Bare", kBare);
    bare.SendMessageToComponents(kOnWillRenderObject, data);
}
