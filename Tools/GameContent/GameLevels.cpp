// The game's levels: Level01 and the table levels' node tables, the sections of the levels' content
// files at their places in the order: the interface's (Levels.yaml: the HUD with its widgets, the
// panels with the end panel and its buttons, the level menu and its level card, the on-screen
// controls) and the world objects (LevelWorld.yaml: the rider, its ragdoll, presentation, trails
// and dust, the camera, light, store, level flow, props, finish zone and sounds), read once with
// Level01's procedures; and the content each level's table reads for itself with its own scene's
// procedures: its ground pieces, platforms and deadly blocks (LevelSurfaces.yaml, whose objects
// the procedures LevelGrounds, LevelBlocks and LevelLateBlocks make from the level's layout:
// Level01's or its row's) and Level02's own props (Level02.yaml) at the end of its table. No
// object of a level is made by the code here; the rider prefab is taken from Level01's table.
#include "GameContent/GameSceneParts.h"
#include "DemoData/DemoComboGoals.h"
#include "DemoData/DemoGameAtlas.h"
#include "DemoData/DemoGameCatalogue.h"
#include "DemoData/DemoLevels.h"
#include "DemoData/DemoSynth.h"
#include "Foundation/Utilities/Word.h"
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>

namespace
{
// A piece of a level's ground: its name, its layer (13, the slow ground 18) and its closed
// outline in the level's XY plane (clockwise, so the ground's top runs left to right).
struct GameGroundPiece
{
    const char* name;
    unsigned layer;
    std::vector<std::array<float, 2>> outline;
};

// The ground piece's object as content, of the section LevelGrounds, on its layer: its builder
// script's outline, the shown mesh and the collider both extruded 10 units deep about z 0 (the
// script's other fields at its defaults: no marked points, every part built, corners over 35
// degrees hard, a quarter texture repeat a unit); the mesh collider (the wheels, spheres, roll
// across the inner edges of its faces as across the faces themselves), the empty mesh filter the
// script builds the mesh into as the level loads, and the renderer drawing both its sub-meshes
// (walls and back, front) in the material whose shader reads the main light and ambient the main
// camera's light feeder writes.
ContentNode GroundPieceContent(const GameGroundPiece& piece)
{
    std::vector<ContentNode> outline;
    for (const auto& point : piece.outline)
        outline.push_back(ContentList({ContentFloat(point[0]), ContentFloat(point[1])}));
    const ContentNode depth = ContentMapping({{"depth", ContentFloat(10.0f)}, {"zOffset", ContentFloat(5.0f)}});
    const ContentNode fedGround = ContentMapping({{"asset", ContentText("Fed Ground")}});
    const ContentNode components = ContentList(
        {ContentMapping({{"script", ContentText("ProceduralMeshBuilder")},
                         {"fields", ContentMapping({{"outline", ContentList(outline)}, {"renderSettings", depth}, {"colliderSettings", depth}})}}),
         ContentMapping({{"class", ContentText("MeshCollider")}, {"fields", ContentMapping({{"m_SmoothSphereCollisions", ContentText("true")}})}}),
         ContentMapping({{"class", ContentText("MeshFilter")}}),
         ContentMapping({{"class", ContentText("MeshRenderer")}, {"fields", ContentMapping({{"m_Materials", ContentList({fedGround, fedGround})}})}})});
    return ContentMapping({{"name", ContentText(piece.name)},
                           {"section", ContentText("LevelGrounds")},
                           {"fields", ContentMapping({{"m_Layer", ContentText(std::to_string(piece.layer))}})},
                           {"components", components}});
}

// A box of a level's course (a platform or a deadly block): its name and its box (its centre in the
// level's XY plane, its width and height, 3 units deep, and its layer).
struct GameLevelBox
{
    const char* name;
    LevelBox box;
};

ContentNode ContentVector(float x, float y, float z)
{
    return ContentMapping({{"x", ContentFloat(x)}, {"y", ContentFloat(y)}, {"z", ContentFloat(z)}});
}

// The box's object as content, of its section: the unit box mesh in the wheels' material and a
// solid box collider of the class's unit size, scaled to the box.
ContentNode LevelBoxContent(const GameLevelBox& made, const char* section)
{
    const LevelBox& box = made.box;
    const auto ofClass = [](const char* name, const ContentNode& fields) {
        return ContentMapping({{"class", ContentText(name)}, {"fields", fields}});
    };
    const ContentNode boxMesh = ContentMapping({{"asset", ContentText("Box")}});
    const ContentNode wheelMaterial = ContentMapping({{"asset", ContentText("Wheel")}});
    return ContentMapping(
        {{"name", ContentText(made.name)},
         {"section", ContentText(section)},
         {"fields", ContentMapping({{"m_Layer", ContentText(std::to_string(box.layer))}})},
         {"components", ContentList({ofClass("Transform", ContentMapping({{"m_LocalPosition", ContentVector(box.x, box.y, 0.0f)},
                                                                           {"m_LocalScale", ContentVector(box.width, box.height, 3.0f)}})),
                                     ContentMapping({{"class", ContentText("BoxCollider")}}),
                                     ofClass("MeshFilter", ContentMapping({{"m_Mesh", boxMesh}})),
                                     ofClass("MeshRenderer", ContentMapping({{"m_Materials", ContentList({wheelMaterial})}}))})}});
}

// A level's boxes as content objects of their section.
ContentNode LevelBoxesContent(const std::vector<GameLevelBox>& boxes, const char* section)
{
    std::vector<ContentNode> objects;
    for (const GameLevelBox& box : boxes)
        objects.push_back(LevelBoxContent(box, section));
    return ContentList(objects);
}

// Why a level's sections could not be taken from its content files (empty: they were), for the
// folder's build to say.
std::string& LevelContentError()
{
    static std::string error;
    return error;
}

// The content folder the level tables are read from, and whether they have been.
std::string& TableContentFolder()
{
    static std::string folder = kGameContentFolder;
    return folder;
}

bool& TableContentRead()
{
    static bool read = false;
    return read;
}

// One of the game's content files as a scene's content, the values it calls by name made by the
// procedures given; false with the file's fault in `error`. Each file is parsed once for all the
// tables (their folder stays the one first read), each table expanding a copy of it with its
// scene's procedures.
bool ReadLevelContentFile(const char* file, const ContentProcedures& procedures, ContentScene& out, std::string* error)
{
    TableContentRead() = true;
    static std::map<std::string, ContentNode> parsed;
    auto found = parsed.find(file);
    if (found == parsed.end())
    {
        ContentNode read;
        if (!ReadContentFile(TableContentFolder() + "/" + file, read, error))
            return false;
        found = parsed.emplace(file, std::move(read)).first;
    }
    ContentNode text = found->second;
    return ExpandContentProcedures(text, procedures, error) && ReadContentScene(text, out, error);
}

// The level scenes' objects as Level01's content files give them, read once for the tables: the
// names, hierarchy and order of each section's objects (each scene's own read of its files gives
// their components; a tutorial's gives its own hint close button at the same place).
const ContentScene& LevelTableContent()
{
    static const ContentScene content = [] {
        ContentScene read;
        const ContentProcedures procedures = GetGameSceneProcedures("Level01");
        for (const char* file : GetGameLevelContentFiles())
        {
            ContentScene part;
            if (!ReadLevelContentFile(file, procedures, part, &LevelContentError()))
                return ContentScene();
            if (read.objects.empty())
                read = std::move(part);
            else
                OverlayContentScene(read, part);
        }
        return read;
    }();
    return content;
}

// The objects of a section of the level's content files (`section: NAME`), made here in the
// table's order as nodes whose components are all the files'.
// The sections the level's table makes, once each, in the order first made.
std::vector<std::string>& LevelSectionsMade()
{
    static std::vector<std::string> sections;
    return sections;
}

void AddLevelSection(std::vector<DemoSceneNode>& list, const char* section)
{
    if (std::find(LevelSectionsMade().begin(), LevelSectionsMade().end(), section) == LevelSectionsMade().end())
        LevelSectionsMade().push_back(section);
    std::string error;
    static const ContentSections sections = IndexContentSections(LevelTableContent());
    if (!AddContentSectionNodes(list, LevelTableContent(), sections, section, &error) && LevelContentError().empty())
        LevelContentError() = error;
}

// A fault of a content file a level's table reads for itself, the level tables' (the first is
// said), named with the scene.
void LevelTableFault(const std::string& scene, const std::string& error)
{
    if (GameLevelTablesError().empty())
        GameLevelTablesError() = scene + ": " + error;
}

// A content file a level's table reads for itself, with its scene's procedures (its own objects,
// or those made from its level's row), and the sections the table has made of it.
struct LevelOwnContent
{
    LevelOwnContent(const char* sceneName, const char* file) : scene(sceneName)
    {
        std::string error;
        if (!ReadLevelContentFile(file, GetGameSceneProcedures(scene), content, &error))
            LevelTableFault(scene, error);
        sections = IndexContentSections(content);
    }
    std::string scene;
    ContentScene content;
    ContentSections sections;
    std::vector<std::string> made;
};

// The objects of a section of the level's own content file, made here in the table's order as
// nodes whose components are all the files'; none when no object is of it (a level whose row
// makes no such object).
void AddLevelOwnSection(std::vector<DemoSceneNode>& list, LevelOwnContent& own, const char* section)
{
    own.made.push_back(section);
    std::string error;
    if (own.sections.objects.count(section) != 0 && !AddContentSectionNodes(list, own.content, own.sections, section, &error))
        LevelTableFault(own.scene, error);
}

// An object of the level's own content file of a section its table does not make is the file's
// fault (a misspelt section).
void CheckLevelOwnSections(const LevelOwnContent& own)
{
    std::string error;
    if (!CheckContentSectionsMade(own.content, own.made, &error))
        LevelTableFault(own.scene, error);
}

// The first of a kind keeps the name the game's scripts know, the others are numbered.
const char* NumberedName(const char* name, int number)
{
    return number == 1 ? name : KeptName(FormatString("%s%d", name, number));
}

// A table level's ground pieces from its shape, the first of each kind "Ground" and "SlowGround"
// (layer 18), the others numbered.
std::vector<GameGroundPiece> GroundOfLevelShape(const LevelShape& shape)
{
    std::vector<GameGroundPiece> pieces;
    int grounds = 0, slowGrounds = 0;
    for (const LevelGroundPiece& piece : shape.ground)
    {
        const bool slow = piece.layer == 18;
        pieces.push_back({slow ? NumberedName("SlowGround", ++slowGrounds) : NumberedName("Ground", ++grounds), piece.layer, piece.outline});
    }
    return pieces;
}

// A table level's platforms then deadly blocks from its shape, the first of each kind "Platform"
// and "DeadlyBlock", the others numbered.
std::vector<GameLevelBox> BoxesOfLevelShape(const LevelShape& shape)
{
    std::vector<GameLevelBox> boxes;
    for (size_t i = 0; i < shape.platforms.size(); ++i)
        boxes.push_back({NumberedName("Platform", int(i) + 1), shape.platforms[i]});
    for (size_t i = 0; i < shape.deadlyBlocks.size(); ++i)
        boxes.push_back({NumberedName("DeadlyBlock", int(i) + 1), shape.deadlyBlocks[i]});
    return boxes;
}

// Level01's course, the hand-made first level's (the tutorials share it): its ground pieces, its
// boxes, its late boxes (made near the end of its table) and the places of its slow-motion and
// finish zones, all its content file's (Level01Course.yaml).
const char kLevel01CourseFile[] = "Level01Course.yaml";

struct Level01Course
{
    std::vector<GameGroundPiece> ground;
    std::vector<GameLevelBox> boxes, lateBoxes;
    float slowZoneX = 0.0f, finishX = 0.0f;
    // The file's fault, when it could not be read (the course is then empty).
    std::string error;
};

// The list of `key` in the course's mapping, each item read by `item`; false with the file's
// fault at its place.
bool ReadCourseList(const ContentNode& root, const char* key, const std::function<bool(const ContentNode&, std::string*)>& item,
                    std::string* error)
{
    const ContentNode* list = root.Get(key);
    if (list == nullptr || list->kind != ContentNode::kList)
        return ContentFaultAt(error, list != nullptr ? list->mark : root.mark, std::string("the course's '") + key + "' is a list");
    for (const ContentNode& node : list->items)
        if (!item(node, error))
            return false;
    return true;
}

// A ground piece: its name, its layer (13, the slow ground 18) and its closed outline of three or
// more points, each [x, y].
bool ReadCourseGroundPiece(const ContentNode& node, std::vector<GameGroundPiece>& out, std::string* error)
{
    std::string name;
    int layer = 0;
    if (!CheckContentMapping(node, {"name", "layer", "outline"}, "a ground piece", error) ||
        !ReadContentName(node.Get("name"), node.mark, "a ground piece's name", name, error) ||
        !ReadContentIntIn(node.Get("layer"), node.mark, "ground piece " + name + "'s layer", 0, 31, layer, error))
        return false;
    if (layer != 13 && layer != 18)
        return ContentFaultAt(error, node.Get("layer")->mark, "ground piece " + name + "'s layer is " + std::to_string(layer) +
                                                                  ": the ground's is 13, the slow ground's 18");
    const ContentNode* outline = node.Get("outline");
    if (outline == nullptr || outline->kind != ContentNode::kList || outline->items.size() < 3)
        return ContentFaultAt(error, outline != nullptr ? outline->mark : node.mark,
                              "ground piece " + name + "'s outline is a list of three or more points");
    GameGroundPiece piece{KeptName(name), unsigned(layer), {}};
    for (const ContentNode& point : outline->items)
    {
        std::array<float, 2> xy{};
        if (!ReadContentFloats(&point, point.mark, "a point of ground piece " + name + "'s outline", xy.data(), 2, error))
            return false;
        piece.outline.push_back(xy);
    }
    out.push_back(piece);
    return true;
}

// A box: its name, its centre, its width and height (above 0) and its layer.
bool ReadCourseBox(const ContentNode& node, std::vector<GameLevelBox>& out, std::string* error)
{
    std::string name;
    LevelBox box{};
    int layer = 0;
    const float kLargest = 1.0e6f;
    if (!CheckContentMapping(node, {"name", "x", "y", "width", "height", "layer"}, "a box", error) ||
        !ReadContentName(node.Get("name"), node.mark, "a box's name", name, error) ||
        !ReadContentFloatIn(node.Get("x"), node.mark, "box " + name + "'s x", -kLargest, kLargest, box.x, error) ||
        !ReadContentFloatIn(node.Get("y"), node.mark, "box " + name + "'s y", -kLargest, kLargest, box.y, error) ||
        !ReadContentFloatIn(node.Get("width"), node.mark, "box " + name + "'s width", 0.001f, kLargest, box.width, error) ||
        !ReadContentFloatIn(node.Get("height"), node.mark, "box " + name + "'s height", 0.001f, kLargest, box.height, error) ||
        !ReadContentIntIn(node.Get("layer"), node.mark, "box " + name + "'s layer", 0, 31, layer, error))
        return false;
    box.layer = unsigned(layer);
    out.push_back({KeptName(name), box});
    return true;
}

bool ReadLevel01Course(Level01Course& out, std::string* error)
{
    TableContentRead() = true;
    ContentNode root;
    if (!ReadContentFile(TableContentFolder() + "/" + kLevel01CourseFile, root, error) ||
        !CheckContentMapping(root, {"ground", "boxes", "lateBoxes", "slowZoneX", "finishX"}, "Level01's course", error))
        return false;
    return ReadCourseList(root, "ground", [&](const ContentNode& n, std::string* e) { return ReadCourseGroundPiece(n, out.ground, e); }, error) &&
           ReadCourseList(root, "boxes", [&](const ContentNode& n, std::string* e) { return ReadCourseBox(n, out.boxes, e); }, error) &&
           ReadCourseList(root, "lateBoxes", [&](const ContentNode& n, std::string* e) { return ReadCourseBox(n, out.lateBoxes, e); }, error) &&
           ReadContentFloat(root.Get("slowZoneX"), root.mark, "the slow-motion zone's x", out.slowZoneX, error) &&
           ReadContentFloat(root.Get("finishX"), root.mark, "the finish zone's x", out.finishX, error);
}

// The course as read once, from the tables' folder; none, with the file's fault, when it could
// not be read (the fault is also the level tables', which stops a build that did not read it first).
const Level01Course& TheLevel01Course()
{
    static const Level01Course course = [] {
        Level01Course read;
        std::string error;
        if (ReadLevel01Course(read, &error))
            return read;
        LevelTableFault("Level01", error);
        Level01Course none;
        none.error = error;
        return none;
    }();
    return course;
}

} // namespace

ContentProcedures GetGameSceneProcedures(const std::string& scene)
{
    ContentProcedures procedures = GetGameContentProcedures();
    // A level scene's card names its own level, its ground pieces are its level's; a tutorial
    // scene, a copy of Level01, Level01's.
    std::string level = scene.rfind("Tutorial", 0) == 0 || scene == "Level01" ? "Level01" : "";
    std::vector<GameGroundPiece> ground;
    std::vector<GameLevelBox> boxes, lateBoxes;
    // Level01's zones are its course's; a table level's slow-motion zone stands over its first
    // slow ground, or beyond the finish when it has none, its finish where its shape ends.
    float slowZoneX = 0.0f, finishX = 0.0f;
    if (!level.empty())
    {
        const Level01Course& course = TheLevel01Course();
        ground = course.ground;
        boxes = course.boxes;
        lateBoxes = course.lateBoxes;
        slowZoneX = course.slowZoneX;
        finishX = course.finishX;
    }
    int world = 1;
    for (const LevelRow& row : GetGameLevelRows())
        if (row.name == scene)
        {
            level = scene;
            const LevelShape shape = ShapeOfLevelRow(row);
            ground = GroundOfLevelShape(shape);
            boxes = BoxesOfLevelShape(shape);
            lateBoxes.clear();
            slowZoneX = shape.slowZoneX != 0.0f ? shape.slowZoneX : shape.finishX + 20.0f;
            finishX = shape.finishX;
            world = GameLevelWorld(std::atoi(row.name.c_str() + std::strlen("Level")));
        }
    if (level.empty())
        return procedures;
    procedures["LevelName"] = [level] { return ContentText(level); };
    procedures["SlowZoneX"] = [slowZoneX] { return ContentFloat(slowZoneX); };
    procedures["FinishX"] = [finishX] { return ContentFloat(finishX); };
    procedures["WorldMusic"] = [world] { return ContentText(DemoWorldMusic(world)); };
    procedures["LevelGrounds"] = [ground] {
        std::vector<ContentNode> objects;
        for (const GameGroundPiece& piece : ground)
            objects.push_back(GroundPieceContent(piece));
        return ContentList(objects);
    };
    procedures["LevelBlocks"] = [boxes] { return LevelBoxesContent(boxes, "LevelBlocks"); };
    procedures["LevelLateBlocks"] = [lateBoxes] { return LevelBoxesContent(lateBoxes, "LevelLateBlocks"); };
    return procedures;
}

// The level's parts as they make it, the rider's nodes among the others.
std::vector<DemoSceneNode> MakeGameLevelParts(const char* scene)
{
    std::vector<DemoSceneNode> list;
    // The level's course objects that differ by level, made by its scene's procedures from its
    // layout (Level01's or its row's).
    LevelOwnContent own(scene, "LevelSurfaces.yaml");
    // The rider, the level's ground pieces, platforms and deadly blocks, the camera, light, store
    // and level flow.
    AddLevelSection(list, "Rider");
    AddLevelOwnSection(list, own, "LevelGrounds");
    AddLevelOwnSection(list, own, "LevelBlocks");
    AddLevelSection(list, "CameraLightStoreAndFlow");
    // The HUD's root, far below the ride on its own layer (the toolkit's screen root), and the
    // objects under it: its event camera, panel and atlas and the widgets the level flow finds by
    // name (the HUD's controls among them, in the drawn controls' groups).
    AddLevelSection(list, "HudScreenRoot");
    AddLevelSection(list, "Hud");
    // The panels, hidden until the level flow shows them (their tweens are the level flow's to
    // add): the pause panel with its fade, the hint panel with its mover and close button (the
    // levels' own or the tutorials'), the level menu's panel with its hidden and shown places and
    // the info and record panels, the end panel (stored off) with where it stands hidden and shown
    // and its eight buttons in a row, each with its frame and icon (their labels come later), and
    // the camera roll's prompt.
    AddLevelSection(list, "PausePanel");
    AddLevelSection(list, "HintPanel");
    AddLevelSection(list, "LevelMenuPanels");
    AddLevelSection(list, "EndPanel");
    AddLevelSection(list, "EndPanelPlaces");
    AddLevelSection(list, "EndButtons");
    AddLevelSection(list, "CameraRollPrompt");
    // The on-screen controls' camera, touch manager and ride buttons and the screen recorder; the
    // ragdoll, the crate and the slow-motion zone.
    AddLevelSection(list, "TouchControls");
    AddLevelSection(list, "Ragdoll");
    AddLevelSection(list, "LevelProps");
    // The run's own buttons (pause, menu and record-stop, stored switched off), the pause panel's
    // widgets, drawn as its fade shows it (a framed box about the screen's centre, its title and
    // the resume button), and the finish zone.
    AddLevelSection(list, "RunButtons");
    AddLevelSection(list, "PauseWidgets");
    AddLevelSection(list, "FinishZone");
    // The level menu's widgets under its panel (its lines, new-best badge, tier marker and anchors,
    // goal icons and progress bar) and the achievement service.
    AddLevelSection(list, "LevelMenu");
    // The rider's presentation (its skinned body, then its rear wheel's hub, sounds, accent and
    // dress), the end buttons' labels under their buttons and the level's music, ambience and
    // sound toggle; the level's late boxes (Level01's ledge).
    AddLevelSection(list, "RiderBodySkin");
    AddLevelSection(list, "RiderPresentation");
    AddLevelSection(list, "EndLabels");
    AddLevelSection(list, "LevelSounds");
    AddLevelOwnSection(list, own, "LevelLateBlocks");
    // The rider's trails and dust; the on-screen controls drawn on their own layer by the toolkit,
    // under a panel in pixels about the controls' camera (its two groups, each ride and run
    // button's looks and the stick); the level card under the level menu's panel (its lines, page
    // buttons and ride button).
    AddLevelSection(list, "RiderTrailsAndDust");
    AddLevelSection(list, "DrawnControls");
    AddLevelSection(list, "LevelCard");
    CheckLevelOwnSections(own);
    return list;
}

// The level's nodes: its parts, the rider gathered into one block from the rider's place on, and
// that block the rider prefab's table placed there (the level's objects pointing into the rider
// point into the prefab's parts at the same places of the block).
std::vector<DemoSceneNode> MakeGameLevelNodes(const char* scene)
{
    std::vector<DemoSceneNode> parts = MakeGameLevelParts(scene);
    const int root = NodeNamed(parts, "Rider");
    std::vector<DemoSceneNode> list = GatherDemoSubtree(parts, root);
    PlaceDemoPrefab(list, root, GetGameRiderPrefabNodes());
    return list;
}

const std::vector<DemoSceneNode>& GetGameLevelNodes()
{
    static const std::vector<DemoSceneNode> nodes = MakeGameLevelNodes("Level01");
    return nodes;
}

// Why the rider's table is empty (a node of it refers outside it), for the folder's build to say.
std::string& RiderPrefabError()
{
    static std::string error;
    return error;
}

bool UseGameTableContentFolder(const std::string& folder, std::string* error)
{
    if (TableContentRead() && folder != TableContentFolder())
    {
        if (error)
            *error = "the game's level tables were made from " + TableContentFolder() + ", not from " + folder;
        return false;
    }
    TableContentFolder() = folder;
    // The files the tables' procedures take, read now so that a fault of one stops the build at
    // its place.
    const std::string& fault = !TheLevel01Course().error.empty() ? TheLevel01Course().error : TutorialPicturesFault();
    if (!fault.empty() && error)
        *error = fault;
    return fault.empty();
}

const std::string& GameTableContentFolder()
{
    TableContentRead() = true;
    return TableContentFolder();
}

std::string& GameLevelTablesError()
{
    static std::string error;
    return error;
}

const std::vector<DemoSceneNode>& GetGameRiderPrefabNodes()
{
    static const std::vector<DemoSceneNode> nodes = [] {
        const std::vector<DemoSceneNode> level = MakeGameLevelParts("Level01");
        std::vector<DemoSceneNode> rider;
        // The prefab is taken from Level01's table, whose sections' objects are its content files'.
        // An object of a section the table never makes is the files' fault (a misspelt section),
        // said before what the table's sections then miss.
        std::string unmade;
        if (!CheckContentSectionsMade(LevelTableContent(), LevelSectionsMade(), &unmade))
            LevelContentError() = unmade;
        if (!LevelContentError().empty())
        {
            RiderPrefabError() = "Level01's sections: " + LevelContentError();
            return rider;
        }
        RiderPrefabError() = "Level01 has no Rider";
        for (size_t i = 0; i < level.size(); ++i)
            if (level[i].name == std::string("Rider"))
            {
                RiderPrefabError().clear();
                ExtractDemoSubtree(level, int(i), rider, &RiderPrefabError());
                break;
            }
        return rider;
    }();
    return nodes;
}

const std::vector<std::vector<DemoSceneNode>>& GetGameTableLevelNodes()
{
    static const std::vector<std::vector<DemoSceneNode>> levels = [] {
        std::vector<std::vector<DemoSceneNode>> made;
        for (const LevelRow& row : GetGameLevelRows())
            made.push_back(MakeGameLevelNodes(row.name.c_str()));
        return made;
    }();
    return levels;
}

const std::vector<DemoSceneNode>& GetGameSecondLevelNodes()
{
    static const std::vector<DemoSceneNode> nodes = [] {
        // The first table level's objects, then its own props away from the course (a drifting
        // crate and a character wandering a field of its own), Level02's content file's whole.
        std::vector<DemoSceneNode> list = GetGameTableLevelNodes()[0];
        LevelOwnContent own("Level02", "Level02.yaml");
        AddLevelOwnSection(list, own, "Level02Props");
        CheckLevelOwnSections(own);
        return list;
    }();
    return nodes;
}
