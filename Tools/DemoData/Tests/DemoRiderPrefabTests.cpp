#include "DemoData/DemoDataWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
DemoSceneNode Node(const char* name, int parent, std::vector<DemoScriptField> fields = {})
{
    return {.name = name, .parent = parent, .position = {0.0f, 0.0f, 0.0f}, .scriptClass = nullptr, .scriptFields = std::move(fields)};
}

// A node's place in its table as "name<parent's name" (the root without one).
std::vector<std::string> Shape(const std::vector<DemoSceneNode>& nodes)
{
    std::vector<std::string> shape;
    for (const DemoSceneNode& node : nodes)
        shape.push_back(std::string(node.name) + (node.parent >= 0 ? "<" + std::string(nodes[size_t(node.parent)].name) : ""));
    return shape;
}
} // namespace

// The nodes below a root come out root first, in table order, their parents, bones and node
// fields renumbered (none stays none); a parent later in the table counts; a node referring
// outside the subtree is refused, naming it.
TEST(DemoRiderPrefab, TheNodesBelowARootAreTakenRenumbered)
{
    using F = DemoScriptField;
    std::vector<DemoSceneNode> table = {Node("Ground", -1),
                                        Node("Wheel", 3),
                                        Node("Camera", -1),
                                        Node("Bike", -1, {F::GameObjectOf(1), F::None(), F::GameObjectOf(-1), F::AudioSourceOf(4)}),
                                        Node("Horn", 3),
                                        Node("Spoke", 1)};
    table[4].bones = {1, 5};
    table[4].moreScripts = {{"Honk", {F::BehaviourOf(5)}}};
    std::vector<DemoSceneNode> bike;
    std::string error;
    ASSERT_TRUE(ExtractDemoSubtree(table, 3, bike, &error)) << error;
    EXPECT_EQ((std::vector<std::string>{"Bike", "Wheel<Bike", "Horn<Bike", "Spoke<Wheel"}), Shape(bike));
    EXPECT_EQ(1, bike[0].scriptFields[0].integer);
    EXPECT_EQ(DemoScriptField::kNone, bike[0].scriptFields[1].kind);
    EXPECT_EQ(-1, bike[0].scriptFields[2].integer);
    EXPECT_EQ(2, bike[0].scriptFields[3].integer);
    EXPECT_EQ((std::vector<int>{1, 3}), bike[2].bones);
    EXPECT_EQ(3, bike[2].moreScripts[0].fields[0].integer);

    table[5].scriptFields = {F::CameraOf(2)};
    EXPECT_FALSE(ExtractDemoSubtree(table, 3, bike, &error));
    EXPECT_TRUE(bike.empty());
    EXPECT_NE(std::string::npos, error.find("Spoke refers to node 2 outside Bike")) << error;
    EXPECT_FALSE(ExtractDemoSubtree(table, 9, bike, &error));
    // A loop of parents is below nothing.
    table = {Node("A", 1), Node("B", 0), Node("Root", -1)};
    ASSERT_TRUE(ExtractDemoSubtree(table, 2, bike, &error)) << error;
    EXPECT_EQ(1u, bike.size());
}

// The rider prefab is the rider of every level and tutorial: the same nodes in the same places,
// with the rider's behaviours, wheels, figure, ragdoll, skins, sound sources and trails.
TEST(DemoRiderPrefab, EveryLevelsRiderIsThePrefab)
{
    const std::vector<DemoSceneNode>& prefab = GetGameRiderPrefabNodes();
    ASSERT_FALSE(prefab.empty());
    EXPECT_STREQ("Rider", prefab[0].name);
    const std::vector<std::string> shape = Shape(prefab);
    for (const char* part : {"FrontWheel<Rider", "RiderFigure<Rider", "RagdollHips<RiderFigure", "RiderBodySkin<RiderFigure",
                             "RiderSpine<RiderBodySkin", "CrashSound<Rider", "RiderTrailA<Rider", "RearWheelDisc<RearWheelHub"})
        EXPECT_NE(shape.end(), std::find(shape.begin(), shape.end(), part)) << part;
    int scenes = 0;
    for (const GameScene& scene : GetGameScenes())
    {
        const std::vector<DemoSceneNode>& nodes = *scene.nodes;
        int root = -1;
        for (size_t i = 0; i < nodes.size(); ++i)
            if (nodes[i].name == std::string("Rider"))
                root = int(i);
        if (root < 0)
            continue;
        ++scenes;
        std::vector<DemoSceneNode> rider;
        std::string error;
        ASSERT_TRUE(ExtractDemoSubtree(nodes, root, rider, &error)) << scene.name << ": " << error;
        EXPECT_EQ(shape, Shape(rider)) << scene.name;
        for (size_t i = 0; i < rider.size() && i < prefab.size(); ++i)
        {
            EXPECT_EQ(std::string(prefab[i].scriptClass ? prefab[i].scriptClass : ""), rider[i].scriptClass ? rider[i].scriptClass : "")
                << scene.name << " " << rider[i].name;
            EXPECT_EQ(prefab[i].moreScripts.size(), rider[i].moreScripts.size()) << scene.name << " " << rider[i].name;
        }
    }
    EXPECT_EQ(55, scenes) << "the five tutorials and the fifty levels";
}
