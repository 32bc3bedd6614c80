#include "DemoData/DemoDataWriter.h"
#include "DemoData/ContentFields.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
DemoSceneNode Node(const char* name, int parent, std::vector<int> bones = {})
{
    return {.name = name, .parent = parent, .position = {0.0f, 0.0f, 0.0f}, .scriptClass = nullptr, .bones = std::move(bones)};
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

// The nodes below a root come out root first, in table order, their parents and bones renumbered;
// a parent later in the table counts; a node referring outside the subtree is refused, naming it.
TEST(DemoRiderPrefab, TheNodesBelowARootAreTakenRenumbered)
{
    std::vector<DemoSceneNode> table = {Node("Ground", -1), Node("Wheel", 3), Node("Camera", -1), Node("Bike", -1, {1, 4}),
                                        Node("Horn", 3, {1, 5}), Node("Spoke", 1)};
    std::vector<DemoSceneNode> bike;
    std::string error;
    ASSERT_TRUE(ExtractDemoSubtree(table, 3, bike, &error)) << error;
    EXPECT_EQ((std::vector<std::string>{"Bike", "Wheel<Bike", "Horn<Bike", "Spoke<Wheel"}), Shape(bike));
    EXPECT_EQ((std::vector<int>{1, 2}), bike[0].bones);
    EXPECT_EQ((std::vector<int>{1, 3}), bike[2].bones);

    table[5].bones = {0};
    EXPECT_FALSE(ExtractDemoSubtree(table, 3, bike, &error));
    EXPECT_NE(std::string::npos, error.find("Spoke refers to node 0 outside Bike")) << error;
    table[5].bones = {2};
    EXPECT_FALSE(ExtractDemoSubtree(table, 3, bike, &error));
    EXPECT_TRUE(bike.empty());
    EXPECT_NE(std::string::npos, error.find("Spoke refers to node 2 outside Bike")) << error;
    EXPECT_FALSE(ExtractDemoSubtree(table, 9, bike, &error));
    // A loop of parents is below nothing.
    table = {Node("A", 1), Node("B", 0), Node("Root", -1)};
    ASSERT_TRUE(ExtractDemoSubtree(table, 2, bike, &error)) << error;
    EXPECT_EQ(1u, bike.size());
}

// Gathering a subtree puts the root and the nodes below it (in table order) in one block from the
// root's place, the nodes before it first and the others after; references from outside into the
// block follow their nodes. A prefab placed over the block takes it over with its references
// moved to the block's places and the replaced root's parent; one that does not fit changes
// nothing.
TEST(DemoRiderPrefab, ASubtreeIsGatheredIntoOneBlockAndAPrefabPlacedOverIt)
{
    std::vector<DemoSceneNode> table = {Node("Ground", -1), Node("Bike", -1),    Node("Camera", -1, {5, 6}), Node("Wheel", 1),
                                        Node("Light", -1, {6}), Node("Horn", 1, {3}), Node("Spoke", 3)};
    std::vector<DemoSceneNode> gathered = GatherDemoSubtree(table, 1);
    EXPECT_EQ((std::vector<std::string>{"Ground", "Bike", "Wheel<Bike", "Horn<Bike", "Spoke<Wheel", "Camera", "Light"}), Shape(gathered));
    EXPECT_EQ((std::vector<int>{3, 4}), gathered[5].bones) << "the camera still points at the horn and the spoke";
    EXPECT_EQ((std::vector<int>{2}), gathered[3].bones) << "the horn still points at the wheel";
    EXPECT_EQ((std::vector<int>{4}), gathered[6].bones);
    EXPECT_EQ(Shape(table), Shape(GatherDemoSubtree(table, 9))) << "no such root";

    std::vector<DemoSceneNode> prefab = {Node("Bike", -1), Node("Rim", 0), Node("Bell", 0, {1, 3}), Node("Tyre", 1)};
    prefab[0].position[0] = 5.0f;
    gathered[1].parent = 0;
    ASSERT_TRUE(PlaceDemoPrefab(gathered, 1, prefab));
    EXPECT_EQ((std::vector<std::string>{"Ground", "Bike<Ground", "Rim<Bike", "Bell<Bike", "Tyre<Rim", "Camera", "Light"}), Shape(gathered));
    EXPECT_EQ((std::vector<int>{2, 4}), gathered[3].bones) << "the bell points at the rim and the tyre";
    EXPECT_EQ(5.0f, gathered[1].position[0]);
    EXPECT_FALSE(PlaceDemoPrefab(gathered, 5, prefab));
    EXPECT_FALSE(PlaceDemoPrefab(gathered, -1, prefab));
    EXPECT_FALSE(PlaceDemoPrefab(gathered, 0, {}));
    EXPECT_STREQ("Camera", gathered[5].name);
}

// The rider prefab is the rider of every level and tutorial, placed in one block at the rider's
// place: the same nodes in the same places, with the rider's behaviours, wheels, figure, ragdoll, skins, sound sources and trails.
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
        if (scene.nodes == nullptr)
            continue;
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
        // Placed in one block from the rider's place on.
        ASSERT_LE(size_t(root) + prefab.size(), nodes.size()) << scene.name;
        for (size_t i = 0; i < prefab.size(); ++i)
            EXPECT_STREQ(prefab[i].name, nodes[size_t(root) + i].name) << scene.name << ": node " << root + int(i);
        for (size_t i = 0; i < rider.size() && i < prefab.size(); ++i)
        {
            EXPECT_EQ(std::string(prefab[i].scriptClass ? prefab[i].scriptClass : ""), rider[i].scriptClass ? rider[i].scriptClass : "")
                << scene.name << " " << rider[i].name;
            EXPECT_EQ(prefab[i].moreScripts.size(), rider[i].moreScripts.size()) << scene.name << " " << rider[i].name;
        }
    }
    EXPECT_EQ(55, scenes) << "the five tutorials and the fifty levels";
}

namespace
{
ContentScene ReadSections(const std::string& objects)
{
    ContentNode node;
    ContentScene scene;
    std::string error;
    EXPECT_TRUE(ReadContentText("scene: World\nobjects:\n" + objects, "World.yaml", node, &error) && ReadContentScene(node, scene, &error))
        << error;
    return scene;
}
} // namespace

// A section's objects join a code-built table at the code's place, in the file's order within the
// section (a `parent:` entry at its own place, so not depth first), each under its parent's node
// and made from the content; an object below a sectioned one is of its section unless it names its
// own (an object of the code's, Camera, is named for its children); one whose parent a later
// section makes waits at the root until that section's call. (The faults: the next tests' table.)
TEST(DemoContentSections, ASectionsObjectsJoinTheTableAtTheCodesPlace)
{
    const ContentScene world = ReadSections("  - name: Bike\n"
                                            "    section: Bike\n"
                                            "    children: [{name: Front}, {name: Rear, children: [{name: Hub, section: Dress}]}]\n"
                                            "  - {name: FrontDisc, parent: Bike/Front}\n"
                                            "  - {name: RearDisc, parent: Bike/Rear/Hub, section: Bike}\n"
                                            "  - {name: Camera, children: [{name: Bell, section: Dress}]}\n"
                                            "  - {name: Flag, section: Dress}\n");
    std::vector<DemoSceneNode> table = {Node("Camera", -1)};
    std::string error;
    ASSERT_TRUE(AddContentSectionNodes(table, world, "Bike", &error)) << error;
    table.push_back(Node("Ground", -1));
    ASSERT_TRUE(AddContentSectionNodes(table, world, "Dress", &error)) << error;
    EXPECT_EQ(Shape(table), (std::vector<std::string>{"Camera", "Bike", "Front<Bike", "Rear<Bike", "FrontDisc<Front", "RearDisc<Hub", "Ground",
                                                      "Hub<Rear", "Bell<Camera", "Flag"}));
    for (size_t i = 0; i < table.size(); ++i)
        EXPECT_EQ(table[i].fromContent, i != 0 && i != 6) << table[i].name;
    EXPECT_EQ(table[5].parent, 7) << "the disc under the hub made after it";

    // Every section of the file is one the code made; a section the code never makes is the file's
    // fault, at its object (here one below another section's).
    EXPECT_TRUE(CheckContentSectionsMade(world, {"Bike", "Dress"}, &error)) << error;
    EXPECT_FALSE(CheckContentSectionsMade(world, {"Bike"}, &error));
    EXPECT_EQ(error, "World.yaml:5:55: object 'Bike/Rear/Hub' is of section 'Dress', which the table's code does not make (it makes 'Bike')");
}

// A level's sections over two files, its family's and its own laid over it (as the level tables
// read theirs): each section's objects join the table at the code's call in the files' order, the
// family's first, each under its parent (an object below a sectioned one is of its section, a
// `parent:` entry goes under its path); one whose parent a later section makes waits at the root
// and goes under it when that section is made. A scene file giving an object of the family's more
// components keeps the family's section.
TEST(DemoContentSections, TheSectionsOfTwoFilesJoinTheTableInTheFilesOrder)
{
    ContentScene level = ReadSections("  - name: Rider\n"
                                      "    section: Rider\n"
                                      "    children: [{name: Wheel}]\n"
                                      "  - {name: Spoke, parent: Rider/Wheel}\n"
                                      "  - {name: Camera, children: [{name: Badge, section: Hud}]}\n");
    OverlayContentScene(level, ReadSections("  - {name: Flag, section: Rider}\n"
                                            "  - {name: Hud, section: Hud}\n"
                                            "  - {name: Pin, parent: Hud, section: Rider}\n"
                                            "  - {name: Rider, children: [{name: Wheel, components: [{script: Spin}]}]}\n"));
    const ContentSections sections = IndexContentSections(level);
    std::vector<DemoSceneNode> table = {Node("Camera", -1)};
    std::string error;
    ASSERT_TRUE(AddContentSectionNodes(table, level, sections, "Rider", &error)) << error;
    EXPECT_EQ(table[5].parent, -1) << "the pin waits at the root for the HUD";
    table.push_back(Node("Ground", -1));
    ASSERT_TRUE(AddContentSectionNodes(table, level, sections, "Hud", &error)) << error;
    EXPECT_EQ(Shape(table), (std::vector<std::string>{"Camera", "Rider", "Wheel<Rider", "Spoke<Wheel", "Flag", "Pin<Hud", "Ground", "Badge<Camera",
                                                      "Hud"}));
    for (size_t i = 0; i < table.size(); ++i)
        EXPECT_EQ(table[i].fromContent, i != 0 && i != 6) << table[i].name << ": the table's own nodes are the code's";
    EXPECT_TRUE(CheckContentSectionsMade(level, {"Rider", "Hud"}, &error)) << error;
    // The family's file gave the wheel's section (its rider's), the level's own file its script.
    ASSERT_EQ(sections.objects.at("Rider").size(), 5u);
    EXPECT_EQ(sections.objects.at("Rider")[1].path, "Rider/Wheel");
    EXPECT_EQ(sections.objects.at("Rider")[1].object->components.size(), 1u);
}

// A fault of a level's sections stops the build with the file and the object or section, as the
// builder meets it: reading the file, making the sections the code calls (each at its place in a
// table holding the code's Camera) and checking every section of the file was made.
TEST(DemoContentSections, ASectionsFaultNamesTheFileAndTheObject)
{
    const struct
    {
        const char* objects;
        std::vector<std::string> sections;
        const char* error;
    } kFaults[] = {
        // A place the code makes objects at that no object of the file is of (a misspelt section).
        {"  - {name: Bike, section: Bike}\n", {"Bike", "Dres"}, "World.yaml: no object of section 'Dres'"},
        // An object of a section the code never makes.
        {"  - {name: Bike, section: Bike}\n  - {name: Flag, section: Dress}\n", {"Bike"},
         "World.yaml:4:5: object 'Flag' is of section 'Dress', which the table's code does not make (it makes 'Bike')"},
        // A parent that is neither the table's nor any section's: given as the file's object above
        // the section's, or by a `parent:` entry.
        {"  - name: Bike\n    children: [{name: Seat, section: Bike}]\n", {"Bike"},
         "World.yaml:4:16: no object 'Bike' in the level before section 'Bike' (its object 'Seat')"},
        {"  - {name: Crane}\n  - {name: Hook, parent: Crane, section: Bike}\n", {"Bike"},
         "World.yaml:4:5: no object 'Crane' in the level before section 'Bike' (its object 'Hook')"},
        // A stray `parent:`: naming no object, one the file gives only after it, or under another
        // object.
        {"  - {name: Seat, parent: Bike, section: Bike}\n", {"Bike"}, "World.yaml:3:26: 'parent' names no object 'Bike' given before 'Seat' in the file"},
        {"  - {name: Seat, parent: Bike, section: Bike}\n  - {name: Bike, section: Bike}\n", {"Bike"},
         "World.yaml:3:26: 'parent' names no object 'Bike' given before 'Seat' in the file"},
        {"  - {name: Bike, section: Bike, children: [{name: Seat, parent: Bike}]}\n", {"Bike"},
         "World.yaml:3:65: 'parent' is for an entry of the file's top level, not one under another object"},
        // A section is named by text, and is for an object of the code's table, not one the file makes.
        {"  - {name: A, section: [B]}\n", {"B"}, "World.yaml:3:24: 'section' must be the name of a place the builder's code makes objects at"},
        {"  - {name: A, create: true, section: B}\n", {"B"},
         "World.yaml:3:38: 'section' is for an object the code's table makes at its place, not one the file makes after the table's "
         "('create: true')"},
    };
    for (const auto& fault : kFaults)
    {
        ContentNode node;
        ContentScene level;
        std::string error;
        ASSERT_TRUE(ReadContentText(std::string("scene: World\nobjects:\n") + fault.objects, "World.yaml", node, &error)) << error;
        bool built = ReadContentScene(node, level, &error);
        const ContentSections sections = IndexContentSections(level);
        std::vector<DemoSceneNode> table = {Node("Camera", -1)};
        for (const std::string& section : fault.sections)
            built = built && AddContentSectionNodes(table, level, sections, section, &error);
        built = built && CheckContentSectionsMade(level, fault.sections, &error);
        EXPECT_FALSE(built) << fault.objects;
        EXPECT_EQ(error, fault.error) << fault.objects;
    }
}

// The objects the content files make (`create: true`, with those below them) follow the table's
// nodes in the files' order (a `parent:` entry at its own place), each under its parent's node: a
// table node or a made object; madeBy names each made node's object. A made object the table has already
// (a section's among them) and one whose parent the level lacks stop the build at the object.
TEST(DemoContentSections, MadeObjectsFollowTheTable)
{
    const ContentScene content = ReadSections("  - {name: Late, create: true, children: [{name: Badge}]}\n"
                                              "  - name: HUD\n"
                                              "    children: [{name: Card, create: true}]\n"
                                              "  - {name: Menu, create: true}\n"
                                              "  - {name: Knob, parent: HUD/Card}\n");
    std::vector<DemoSceneNode> table = {Node("HUD", -1), Node("Panel", 0)};
    std::vector<DemoSceneNode> nodes;
    std::vector<const ContentObject*> madeBy;
    std::string error;
    ASSERT_TRUE(AddContentMadeNodes(table, &content, nodes, madeBy, &error)) << error;
    EXPECT_EQ(Shape(nodes), (std::vector<std::string>{"HUD", "Panel<HUD", "Late", "Badge<Late", "Card<HUD", "Menu", "Knob<Card"}));
    ASSERT_EQ(madeBy.size(), nodes.size());
    EXPECT_EQ(madeBy[1], nullptr);
    EXPECT_EQ(madeBy[4], content.Find("HUD/Card"));
    EXPECT_EQ(madeBy[6], content.Find("HUD/Card/Knob"));
    // Without content the table stands alone.
    ASSERT_TRUE(AddContentMadeNodes(table, nullptr, nodes, madeBy, &error)) << error;
    EXPECT_EQ(Shape(nodes), (std::vector<std::string>{"HUD", "Panel<HUD"}));

    const struct
    {
        const char* objects;
        const char* error;
    } kFaults[] = {
        {"  - {name: HUD, create: true}\n", "World.yaml:3:5: object 'HUD' in the level is there already; 'create' makes a new one"},
        {"  - {name: Seat, create: true}\n", "World.yaml:3:5: object 'Seat' in the level is there already; 'create' makes a new one"},
        {"  - {name: Ride, children: [{name: Seat, create: true}]}\n", "World.yaml:3:29: no object 'Ride' in the level"},
    };
    std::vector<DemoSceneNode> sectioned = table;
    ASSERT_TRUE(AddContentSectionNodes(sectioned, ReadSections("  - {name: Seat, section: Ride}\n"), "Ride", &error)) << error;
    for (const auto& fault : kFaults)
    {
        const ContentScene faulty = ReadSections(fault.objects);
        EXPECT_FALSE(AddContentMadeNodes(sectioned, &faulty, nodes, madeBy, &error)) << fault.objects;
        EXPECT_EQ(error, fault.error);
    }
}
