#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct ContentScene;

// Writes the demo game's data folder: "mainData" (the global managers and the first level's
// scene with its render settings), "level0" (the second level's scene and render settings), the
// shared-assets files of both levels and the built-in resources file "orbel default resources";
// the script assets of the first level's behaviours, the game's shaders, the meshes, textures,
// materials and the billboard's procedural material (with its substance archive and outputs) go
// to "sharedassets0.assets", the engine's own shaders, the default spot-light cookie
// and the engine's script assets to the built-in resources under their table IDs, and the script
// mapper in "mainData" lists every shader by name; and the bundle's information file "Info.json".
//
// Needs the object runtime with the engine's classes registered and the manager context
// resolved (RegisterAllClasses, RunClassRegistrations, InitManagerContext). Every object made
// for writing is deleted again before a function returns, so the caller can start the engine
// on the folder afterwards. Main thread only.

extern const char* const kDemoShaderSourcesFolder;
// The engine demo's content files (FirstLevel.yaml), in the source tree.
extern const char* const kDemoContentFolder;
// The game's content files (Levels.yaml and Menus.yaml: the parts every level scene and every menu
// scene shares), in the source tree.
extern const char* const kGameContentFolder;

struct DemoDataOptions
{
    // Game objects with a transform and nothing else, added under the root "Idle" of each level.
    int extraIdleGameObjects = 0;
    // The script host's assembly list (index 0 the engine's, 1 never loaded, 2 and up the game's:
    // the widget toolkit and the script utilities before the game's scripts that use them, then
    // the second script language's runtime and the late-binding runtime it calls).
    std::vector<std::string> assemblyNames = {"OrbelEngine.dll", "", "WidgetToolkit.dll", "ScriptUtilities.dll", "GameScripts.dll",
                                              "Boo.Lang.dll", "OrbelScript.Lang.dll"};
    std::string productName = "Orbel Demo";
    std::string companyName = "Orbel";
    // The assembly of the scene's script classes. Scripts are written only when the script
    // host's classes are registered.
    std::string scriptAssembly = "GameScripts.dll";
    // The folder of the shader sources (Builtin/ and Game/); the build's own by default.
    // Shaders are written only when the shader classes are registered.
    std::string shaderSourcesFolder = kDemoShaderSourcesFolder;
    // The rendering path the player settings give the cameras that follow them, as the demo's do
    // (1 forward, 2 light pre-pass).
    int renderingPath = 1;
    // The game's folder instead of the demo's: its scenes in play order (GetGameScenes), the main
    // menu in "mainData", with the game's gravity and the rider's clips.
    bool game = false;
    // The player settings' bundle identifier, which names the preferences and Game Center files.
    std::string bundleIdentifier = "com.Company.ProductName";
    // The rendering size the HUD's script asks for as it starts (Screen.SetResolution); 0 x 0
    // keeps the screen's.
    int hudRenderingWidth = 0;
    int hudRenderingHeight = 0;
    // Image effects (the script utilities' class names, GetDemoCameraEffects) put on the first
    // level's "Main Camera" in this order, with their shaders from ImageEffects/; none by default.
    std::vector<std::string> cameraEffects;
    // The first level's reverb zones; off, the level sounds dry (the player's tests of the dry
    // mix, and of what the zones add to it, compare the two).
    bool reverbZones = true;
    // The user-authorization mode a script on the first level's main camera asks for as it
    // starts, logging the answer (DemoAuthorizationRequest); 0 asks for nothing.
    int authorizationRequestMode = 0;
    // The folder of the game's content files: the build's own, or a test's changed copy.
    std::string gameContentFolder = kGameContentFolder;
    // The folder of the demo's content files: the build's own, or a test's changed copy.
    std::string demoContentFolder = kDemoContentFolder;
};

// The game's folder's options: the demo's assemblies and input settings under the game's own
// product name and bundle identifier.
DemoDataOptions GameDataOptions();

// The game's physic materials' file in its content folder (PhysicMaterials.yaml): each material a
// level's own file stores when a collider or a script field of the level names it. Its assets in
// file order, each of class PhysicMaterial (its fields are set as the level makes it); false with
// "file:line:col: ..." for a file that cannot be read or an asset of another class.
struct ContentAsset;
extern const char kPhysicMaterialsContentFile[];
bool ReadGamePhysicMaterials(const std::string& folder, std::vector<ContentAsset>& out, std::string* error);

// An image effect the data builder can put on a camera (its fields are the first level's
// content file's): its class in the script utilities' assembly and the shader files below
// ImageEffects/ it names, which the shared assets then hold.
struct DemoCameraEffect
{
    const char* scriptClass;
    std::vector<const char*> shaderFiles;
};
const std::vector<DemoCameraEffect>& GetDemoCameraEffects();
// The effect of that class name, or null.
const DemoCameraEffect* FindDemoCameraEffect(const std::string& scriptClass);

// A sprite of the demo, made from a demo texture's whole rectangle as a tight mesh traced from
// its alpha, its pivot at the centre: stored in the first level's shared assets after the
// textures.
struct DemoSpriteRecipe
{
    const char* name;
    const char* texture;
    float pixelsToUnits;
};
const std::vector<DemoSpriteRecipe>& GetDemoSpriteRecipes();

// The layer of the first level's touch controls: only the controls' camera sees it, so a
// control's collider projects through that camera. Other cameras of the level leave it out.
constexpr unsigned kDemoTouchControlsLayer = 8;
// The layer of the first level's HUD, which only the HUD's own camera draws.
constexpr unsigned kDemoHudLayer = 9;

// A further behaviour of a game object: its class, its assembly (null for the game's) and whether
// it is stored enabled. Its fields are its object's content file's, by name.
struct DemoMoreScript
{
    const char* scriptClass;
    const char* scriptAssembly = nullptr;
    bool enabled = true;
};

// One game object of a demo level: its name, the index of its parent in the same table (-1 for
// a root; a later node is a parent too, set once every node is made), its local position, the
// class of its script behaviour (null for none), its 2D physics, the mesh it shows, its layer, its
// material, its rotation and scale, and whether it is the level's directional light.
// Its scripts' fields are its object's content file's, by name.
struct DemoSceneNode
{
    const char* name;
    int parent;
    float position[3];
    const char* scriptClass;
    // The demo mesh (by recipe name) a mesh filter and mesh renderer show; null for none.
    const char* mesh = nullptr;
    unsigned layer = 0;
    // The demo material (by name) the mesh renderer draws with; null for none.
    const char* material = nullptr;
    // The index of the scene's lightmap the mesh renderer is lit by (its whole lightmap across
    // the mesh's first texture coordinates); -1 for none.
    int lightmapIndex = -1;
    // The local rotation as Euler angles in degrees, and the local scale.
    float rotation[3] = {0.0f, 0.0f, 0.0f};
    float scale[3] = {1.0f, 1.0f, 1.0f};
    // The nodes whose transforms skin the mesh, one per bind pose: with them the mesh is
    // drawn by a skinned mesh renderer instead of a mesh filter and mesh renderer.
    std::vector<int> bones = {};
    // Whether the script is stored enabled.
    bool scriptEnabled = true;
    // The game object's tag.
    unsigned short tag = 0;
    // The assembly of the script class; null for the game's (DemoDataOptions::scriptAssembly).
    const char* scriptAssembly = nullptr;
    // Further behaviours on the same object.
    std::vector<DemoMoreScript> moreScripts = {};
    // The node's object is its scene's content object of the same path: its own fields and every
    // component (its transform's fields, engine components by class, scripts) are the content
    // files', as those of an object the files make (AddContentSectionNodes puts such nodes in a
    // table).
    bool fromContent = false;
};
struct ContentObject;
// The nodes a scene is built from: the table's, then the objects its content files make
// (`create: true`; `content` may be null: none) in the files' order, each a node with only its
// name and parent (its components are the files'; madeBy[i] is node i's made object, null for
// the table's nodes). A made object's parent is a table node or another made object, earlier or
// later. False, with the file and line, for a made object whose parent the level lacks or one the
// level has already.
bool AddContentMadeNodes(const std::vector<DemoSceneNode>& table, const ContentScene* content, std::vector<DemoSceneNode>& nodes,
                         std::vector<const ContentObject*>& madeBy, std::string* error);

// The assembly of the widget toolkit's behaviours.
extern const char* const kDemoToolkitAssembly;

// The materials' file of each content folder (the demo's and the game's): the materials stored
// in the first level's shared assets after the textures, the demo's then the game's.
extern const char kMaterialsContentFile[];

// The levels' ambient light.
extern const float kDemoAmbientLight[4];

// The demo HUD's pause icon (its clip, "Tilt", is the demo's clips file's).
inline const char* const kDemoPauseIconName = "HUD Pause Icon";

// The demo's localisation table, a comma-separated text asset in the project's resources under
// "localization": a header row naming the languages, then a key and its text in each of them.
// The HUD's caption shows the row of kDemoHudCaptionKey in the language the player preferences
// hold (English when they hold none).
inline const char* const kDemoLocalizationName = "Localization";
inline const char* const kDemoHudCaptionKey = "HUD Caption";
inline const char* const kDemoLocalizationTable = "KEY,English,French\n"
                                                  "HUD Caption,Ride to the flag,\"Roule, jusqu'au drapeau\"\n";
// The demo's shaders: file below the sources folder (Builtin/, Game/, WidgetToolkit/) and, for
// the engine's own, the local ID of the built-in resources table (0 for the game's shaders and
// the widget toolkit's, stored in the shared assets).
struct DemoShaderFile
{
    const char* path;
    int builtinLocalID;
};
const std::vector<DemoShaderFile>& GetDemoShaderFiles();

// The build settings' scene list: index 0 is stored in "mainData", index 1 in "level0".
const std::vector<std::string>& GetDemoLevelScenes();

// The game's first level, "Level01" (a level file after the menu scenes):
// the rider with its behaviours and named parts, ground on layers 13 and 18, a platform on layer
// 9, a deadly block, the camera and light, the store, the level flow with its HUD and panels, the
// touch controls and the screen recorder. Object names are the game assembly's
// (LevelObjectNames, RiderState, RideControls). The world objects (the rider and its parts, the
// camera and light, the store and level flow, the props, the finish zone, the sounds) are nodes
// made from the levels' world file (fromContent), at their places in the table.
const std::vector<DemoSceneNode>& GetGameLevelNodes();
// The game's "Level02": the first table level (GetGameTableLevelNodes) with a few props, a crate
// drifting away behind the course and a character wandering a field of its own.
const std::vector<DemoSceneNode>& GetGameSecondLevelNodes();
// The tutorial scenes' ("Tutorial1" to "Tutorial5") nodes: Level01's; the finish zone's scripts
// and place (the tutorial's end zone) and the tutorial's own objects (the hint picture and its
// atlas, the "Tutorial" object, the zones) are its content files'.
const std::vector<DemoSceneNode>& GetGameTutorialNodes();
// A resource prefab of the game: its root node and the nodes below it, stored in the first
// level's shared assets, the root listed in the resources under `path`. The parts' parents and
// the node references of all its nodes count the root as 0 and parts[i] as i + 1. The UI art
// pairs ("UI/Small/…" for the older, smaller devices, "UI/Standard/…" for the others: an atlas and
// a font each) that "MainMenu"'s atlas selector installs in place of the reference atlas and font
// ("UI/HUD Atlas", "UI/HUD Font"); the tutorial scenes' props "TutorialPropA" and
// "TutorialPropB"; the rider "Rider" (the bike, figure, rig, clips, trails and sound sources),
// every level's rider (GetGameRiderPrefabNodes); the scene variants' props "LevelVariant1" to
// "LevelVariant4", whose lightmaps "LevelVariantLightmap1" to "4" (BuildDemoVariantLightmap) are
// stored and listed after the prefabs. The props are their content file's objects whole
// (PropPrefabs.yaml), the UI art pairs' fields InterfacePrefabs.yaml's.
struct DemoResourcePrefab
{
    const char* path;
    DemoSceneNode node;
    std::vector<DemoSceneNode> parts = {};
    // The game's content file (in Tools/GameContent/Content) that gives its scripts' fields by
    // name, its objects' paths the prefab's own (its root's name first); null for none.
    const char* content = nullptr;
};
// The rider as one table: the "Rider" node of a game level and every node below it, the rider
// first, parents and node references renumbered within the table. Every level's rider is this
// table placed at the level's start. Empty when it cannot be taken (RiderPrefabError says why:
// also a fault of Level01's world objects' file, from which its nodes are made).
const std::vector<DemoSceneNode>& GetGameRiderPrefabNodes();
// Why the rider's table is empty (a node of it refers outside it), for the folder's build to say.
std::string& RiderPrefabError();
// Why a game level's table misses objects its own content gives (a fault of the content a level's
// table reads for itself: Level02's file, a level's surfaces); empty when every table is whole.
std::string& GameLevelTablesError();
// Reads the game's level tables from the content folder `folder` (the build's, or the builder's
// `--game-content`): false with why when the tables were already made from another folder (they
// are made once, the first time they are asked for), or with the file's fault ("file:line:col:
// what") when a file their procedures take (Level01Course.yaml, TutorialPictures.yaml) is wrong.
bool UseGameTableContentFolder(const std::string& folder, std::string* error);
// The nodes below `root` in `nodes` with the root first, renumbered within the result; false
// (with the node and field named in error) when one of them refers to a node outside.
bool ExtractDemoSubtree(const std::vector<DemoSceneNode>& nodes, int root, std::vector<DemoSceneNode>& out, std::string* error);
// The nodes reordered so that the subtree below `root` lies in one block from the root's place on
// (the root, then the nodes below it in table order, as ExtractDemoSubtree takes them), the nodes
// before the root outside it before the block, the others after it in their order; every parent
// and node reference renumbered. A root outside the table leaves them as they are.
std::vector<DemoSceneNode> GatherDemoSubtree(const std::vector<DemoSceneNode>& nodes, int root);
// A prefab's table (its root first, its references counted within it) written over the block of
// as many nodes from `at` on, its references moved to the block's places; the root keeps the
// parent of the node it replaces. False, changing nothing, when the block does not fit.
bool PlaceDemoPrefab(std::vector<DemoSceneNode>& nodes, int at, const std::vector<DemoSceneNode>& prefab);
// Appends to a node table the content's objects of a section (`section: NAME`; see
// IndexContentSections) in making order, each a node under its parent's (the table's last node of
// the parent's path, or one appended before it) whose object is the content's (fromContent). An
// object whose parent is a content object the table does not have yet (of a section the code adds
// later) waits at the root until that section's call puts its parent in the table. False with
// "file:line:col: ..." naming an object whose parent is neither in the table nor the content's,
// or "file: no object of section 'NAME'" when the content has none.
bool AddContentSectionNodes(std::vector<DemoSceneNode>& nodes, const ContentScene& content, const std::string& section, std::string* error);
// The same with the content's sections found once (IndexContentSections), for a table that adds
// many sections of one content.
struct ContentSections;
bool AddContentSectionNodes(std::vector<DemoSceneNode>& nodes, const ContentScene& content, const ContentSections& sections,
                            const std::string& section, std::string* error);
// False with "file:line:col: ..." naming the first object of a section (its own `section: NAME`)
// that is not among those the table's code made (AddContentSectionNodes): a misspelt section,
// whose objects would be in no scene.
bool CheckContentSectionsMade(const ContentScene& content, const std::vector<std::string>& made, std::string* error);
const std::vector<DemoResourcePrefab>& GetGameResourcePrefabs();
// The game's scenes in build order: the main menu first (in "mainData"), then "level0" on.
const std::vector<std::string>& GetGameLevelScenes();
// The same scenes by name with their nodes, in play order: the menus and the loading scene, the
// tutorials (the fifth for now), Level01 and the table levels Level02..Level50 (GetGameLevelRows).
struct GameScene
{
    const char* name;
    // Null for a scene made whole from its content files.
    const std::vector<DemoSceneNode>* nodes;
    // The content files (in Tools/GameContent/Content) the scene's fields come from, each laid over
    // the ones before: its family's first, then the parts it shares with other scenes.
    std::vector<const char*> content;
};
const std::vector<GameScene>& GetGameScenes();
// The game's content files `files` of `folder` as one scene's content, each laid over the ones
// before (OverlayContentScene: a later file's component stands in whole for an earlier one's of
// the same class or script), the values they call by name (`{procedural: NAME}`) made by the
// game's code. False with "PATH: cannot be read" for a file that is missing, or the file, line and
// fault of one that is not well formed.
bool ReadGameContentFiles(const std::string& folder, const std::vector<std::string>& files, ContentScene& out, std::string* error);
// The components of a scene made whole from its content that are written only with a builder
// option (`when: effects`, `when: authorization-request`): without the option each is left out;
// with it, it is made at the place of its object's first such component (those after them in the
// file follow them), the image effects in the option's order, then the authorization request,
// whose `mode` takes the option's mode. False with the
// component's place for a `when:` the builder does not read (another option, a `class:` component,
// a script that is no image effect it knows).
bool ApplyContentOptionsToWholeScene(ContentScene& content, const DemoDataOptions& options, std::string* error);
// The demo's first level's content file (FirstLevel.yaml, in `folder`) as the builder reads it;
// false with the fault's place.
bool ReadDemoFirstLevelContent(ContentScene& out, std::string* error, const std::string& folder = kDemoContentFolder);
// The demo's second level's content file (SecondLevel.yaml, in `folder`), which makes the level
// whole; false with the fault's place.
bool ReadDemoSecondLevelContent(ContentScene& out, std::string* error, const std::string& folder = kDemoContentFolder);
// The node tables of the table levels, in the rows' order: Level01's sections around each row's
// own ground pieces, platforms and deadly blocks (LevelSurfaces.yaml, read with its procedures).
const std::vector<std::vector<DemoSceneNode>>& GetGameTableLevelNodes();
// The layer of the game level's HUD (9 is the game's platform layer).
constexpr unsigned kGameHudLayer = 10;

// Every file of the folder (which must exist): "mainData", "level0", "sharedassets0.assets",
// "sharedassets1.assets", "orbel default resources". False with the reason in `error` (when given) when a file cannot be
// written or a class it needs is not registered.
bool WriteDemoDataFolder(const std::string& folder, const DemoDataOptions& options, std::string* error);
