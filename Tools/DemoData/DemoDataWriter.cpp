#include "DemoData/DemoDataWriter.h"
#include "DemoData/DemoGameCatalogue.h"
#include "DemoData/DemoAnimator.h"
#include "DemoData/DemoAssets.h"
#include "DemoData/DemoAtlases.h"
#include "DemoData/DemoAudio.h"
#include "DemoData/DemoLevels.h"
#include "DemoData/DemoManagers.h"
#include "DemoData/DemoNodeTables.h"
#include "DemoData/DemoSceneBuilder.h"
#include "DemoData/DemoSceneContent.h"
#include "DemoNavigation.h"
#include "DemoNetRace.h"

#include "Animator/Animator.h"
#include "Animator/RuntimeAnimatorController.h"
#include "Camera/RenderSettings.h"
#include "Camera/SceneSettings.h"
#include "Foundation/Files/PathUtilities.h"
#include "Foundation/Utilities/Word.h"
#include "Meshes/Mesh.h"
#include "Mono/MonoScript.h"
#include "ObjectModel/ClassRegistry.h"
#include "OcclusionDataWriter/OcclusionDataWriter.h"
#include "Physics/Rigidbody.h"
#include "Player/PreloadData.h"
#include "Renderers/MeshFilter.h"
#include "Renderers/MeshRenderer.h"
#include "Scene/Transform.h"
#include "Serialization/Resources/BuiltinResources.h"

#include <algorithm>
#include <fstream>
#include <functional>

const char* const kDemoShaderSourcesFolder = ORBEL_DEMO_SHADER_SOURCES_DIR;
const char* const kDemoContentFolder = ORBEL_DEMO_CONTENT_DIR;
const char* const kGameContentFolder = ORBEL_GAME_CONTENT_DIR;
const char kMaterialsContentFile[] = "Materials.yaml";

const char kFirstSharedAssets[] = "sharedassets0.assets";

void SetError(std::string* error, const std::string& text)
{
    if (error != nullptr)
        *error = text;
}

MadeObjects::~MadeObjects()
{
    for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
    {
        if (Object* object = FindObjectByInstanceID(*it))
        {
            if (object->GetClassID() == GameObject::kClassID)
                static_cast<GameObject*>(object)->GetComponentContainer().clear();
            DeleteObjectNow(object);
        }
    }
}

void MadeObjects::Add(Object& object)
{
    m_Objects.push_back(object.GetInstanceID());
}

bool WriteFile(SerializedFileWriter& writer, const std::string& path, std::string* error)
{
    if (writer.WriteToFile(path))
        return true;
    SetError(error, "could not write " + path);
    return false;
}

namespace
{
// Everything a shared-assets file holds after its preload list, in file order: the scripts, the
// game's shaders, the meshes, the textures, the sprites, the materials, the procedural material,
// the animation clips, the sign's clips and controller, the sounds, the localisation table, the resource prefabs.
std::vector<Object*> CollectSharedAssets(const SharedAssets& shared)
{
    const ScriptAssets* scripts = shared.scripts;
    const ShaderAssets* shaders = shared.shaders;
    const MeshAssets* meshes = shared.meshes;
    const TextureAssets* textures = shared.textures;
    std::vector<Object*> assets;
    if (scripts != nullptr)
        assets.insert(assets.end(), scripts->Scripts().begin(), scripts->Scripts().end());
    if (shaders != nullptr)
        shaders->CollectGameShaders(assets);
    if (meshes != nullptr)
        meshes->Collect(assets);
    if (textures != nullptr)
        textures->Collect(assets);
    if (shared.sprites != nullptr)
        shared.sprites->Collect(assets);
    if (shared.materials != nullptr)
        shared.materials->Collect(assets);
    if (shared.procedural != nullptr)
        shared.procedural->Collect(assets);
    if (shared.clips != nullptr)
        shared.clips->Collect(assets);
    if (shared.signAnimator != nullptr && shared.signAnimator->controller != nullptr)
        CollectDemoSignAnimatorAssets(*shared.signAnimator, assets);
    if (shared.audio != nullptr)
        shared.audio->Collect(assets);
    if (shared.localization != nullptr)
        shared.localization->Collect(assets);
    if (shared.prefabs != nullptr)
        shared.prefabs->Collect(assets);
    if (shared.netGhost != nullptr)
        assets.insert(assets.end(), shared.netGhost->begin(), shared.netGhost->end());
    return assets;
}

// A level's render settings: the demo's ambient light, no fog. Null when the class is not
// registered.
Object* MakeRenderSettings(MadeObjects& made)
{
    if (!IsClassRegistered(RenderSettings::kClassID))
        return nullptr;
    auto* settings = static_cast<RenderSettings*>(MakeManager(RenderSettings::kClassID));
    settings->SetAmbientLight({kDemoAmbientLight[0], kDemoAmbientLight[1], kDemoAmbientLight[2], kDemoAmbientLight[3]});
    made.Add(*settings);
    return settings;
}

// The first level's baked occlusion data: its scenery (top-level mesh renderers that no body,
// script or bone moves) in a grid over the ride and the touch controls above it. Nothing in the
// level hides anything, so every cell sees every object and cell; the cameras cull through the
// data as a level with walls would. Null when the class is not registered.
Object* MakeSceneSettings(const SceneBuilder& scene, MadeObjects& made)
{
    if (!IsClassRegistered(SceneSettings::kClassID))
        return nullptr;
    OcclusionDataWriter writer({-40.0f, -20.0f, -40.0f}, {40.0f, 100.0f, 80.0f}, 3, 1, 1);
    std::vector<PPtr<Renderer>> renderers;
    // The level's scenery: the objects at its root drawn by a mesh renderer that no script and no
    // body moves.
    for (GameObject* gameObject : scene.GetGameObjects())
    {
        Transform* transform = gameObject->GetComponent<Transform>();
        MeshRenderer* renderer = gameObject->GetComponent<MeshRenderer>();
        MeshFilter* filter = gameObject->GetComponent<MeshFilter>();
        Mesh* mesh = filter != nullptr ? filter->GetSharedMesh().Resolve() : nullptr;
        if (transform == nullptr || transform->GetParent() != nullptr || renderer == nullptr || mesh == nullptr ||
            scene.HasScript(*gameObject) || gameObject->GetComponent<Rigidbody>() != nullptr)
            continue;
        // The world box of the mesh, a little larger: the data may keep a hidden object, never
        // drop a visible one.
        const AABB box = TransformAABB(mesh->GetBounds(), transform->GetLocalToWorldMatrix());
        const Vector3f margin = box.m_Extent * 0.01f + Vector3f{0.01f, 0.01f, 0.01f};
        writer.AddObject(int(renderers.size()), box.GetMin() - margin, box.GetMax() + margin);
        renderers.push_back(PPtr<Renderer>(renderer));
    }
    writer.Bake();
    const std::vector<uint8_t> block = writer.Write();
    auto* settings = static_cast<SceneSettings*>(MakeManager(SceneSettings::kClassID));
    settings->SetPVSData(block.data(), block.size());
    settings->SetPVSObjectsArray(renderers);
    made.Add(*settings);
    return settings;
}

// The global managers and the first level's scene with its render settings; the scene's script
// assets are made on the way.
// The first level's shared assets and the built-in resources' objects, as a level's file names
// them: by file and local ID.
void MapFirstLevelAssets(SerializedFileWriter& writer, const SharedAssets& assets)
{
    const std::vector<Object*> shared = CollectSharedAssets(assets);
    if (!shared.empty())
    {
        const int sharedFileID = writer.AddExternalFile(kFirstSharedAssets);
        for (size_t i = 0; i < shared.size(); ++i)
            writer.MapExternalObject(shared[i]->GetInstanceID(), sharedFileID, kFirstSharedAssetLocalID + int32_t(i));
    }
    int builtinFileID = 0;
    assets.shaders->MapBuiltinsInto(writer, builtinFileID);
    if (assets.spriteMaterial)
        assets.spriteMaterial->MapInto(writer, builtinFileID);
    if (assets.font)
        assets.font->MapInto(writer, builtinFileID);
}

bool WriteMainData(const std::string& path, const DemoDataOptions& options, MadeObjects& made, ScriptAssets& scripts,
                   const SharedAssets& assets, std::string* error)
{
    const ShaderAssets& shaders = *assets.shaders;
    const MeshAssets& meshes = *assets.meshes;
    // The demo's first level and the game's main menu are made whole from their content files.
    SceneBuilder scene(made, scripts, &assets);
    ContentScene content;
    if (!options.game)
    {
        if (!ReadDemoFirstLevelContent(content, error, options.demoContentFolder))
            return false;
        // Every image effect the builder knows is on the level's main camera: one asked for that
        // the file does not give would otherwise be left out without a word.
        for (const std::string& effect : options.cameraEffects)
        {
            const bool given = std::ranges::any_of(ContentObjectsInMakingOrder(content), [&effect](const ContentPlacedObject& placed) {
                return std::ranges::any_of(placed.object->components,
                                           [&effect](const ContentComponent& component) { return component.when == "effects" && component.script == effect; });
            });
            if (!given)
                return SetError(error, "the first level's content file gives no image effect " + effect + " ('when: effects')"), false;
        }
        // --no-reverb-zones leaves the level's reverb zones out, for the player's tests of the dry mix.
        if (!options.reverbZones)
        {
            std::function<void(std::vector<ContentObject>&)> dry = [&dry](std::vector<ContentObject>& objects) {
                for (ContentObject& object : objects)
                {
                    std::erase_if(object.components, [](const ContentComponent& component) { return component.className == "AudioReverbZone"; });
                    dry(object.children);
                }
            };
            dry(content.objects);
        }
        // The HUD's script stores the rendering size it asks for (0 x 0, the screen's own, unless
        // the builder is given one), over what the file gives.
        if (!SetContentScriptNumber(content, "HUD/HUD Panel/HUD Tap Area", "DemoHud", "renderingWidth", options.hudRenderingWidth, error) ||
            !SetContentScriptNumber(content, "HUD/HUD Panel/HUD Tap Area", "DemoHud", "renderingHeight", options.hudRenderingHeight, error))
            return false;
        scene.SetDemoFirstLevelCodeParts(options.demoContentFolder);
    }
    // The game's main menu is one of its menu scenes.
    else if (!ReadGameSceneContent(options.gameContentFolder, GetGameScenes()[0], content, error))
        return false;
    scene.SetContent(&content);
    if (!ApplyContentOptionsToWholeScene(content, options, error) || !scene.BuildFromContent(content, options.extraIdleGameObjects, error))
        return false;
    std::vector<Object*> managers;
    const ManagerContext& context = GetManagerContext();
    for (int slot = 0; slot < kGlobalManagerCount; ++slot)
    {
        const int classID = context.m_ManagerClassIDs[slot];
        if (classID == -1 || !IsClassRegistered(classID))
            continue;
        Object* manager = MakeManager(classID);
        if (manager == nullptr)
        {
            SetError(error, std::string("could not make the manager ") + GetManagerContextClassName(slot));
            return false;
        }
        made.Add(*manager);
        Configure(*manager, options, scripts, shaders, meshes, assets.localization, assets.materials, assets.prefabs);
        if (assets.netGhost != nullptr)
            ConfigureDemoNetGhost(*manager, *assets.netGhost);
        managers.push_back(manager);
    }
    if (managers.empty())
    {
        SetError(error, "no global manager class is registered");
        return false;
    }

    SerializedFileWriter writer;
    int32_t localID = 1;
    for (Object* manager : managers)
        writer.AddObject(manager, localID++);
    if (Object* settings = MakeRenderSettings(made))
        writer.AddObject(settings, localID++);
    // The demo's level is baked with occlusion data; the game's is not.
    if (Object* settings = options.game ? nullptr : MakeSceneSettings(scene, made))
        writer.AddObject(settings, localID++);
    // The demo's first level walks on a mesh over its ground strip (its content file's).
    DemoNavigation navigation;
    if (!options.game && !MakeDemoNavigation(options.demoContentFolder, navigation, error))
        return false;
    for (Object* object : {navigation.settings, navigation.mesh})
        if (object != nullptr)
        {
            made.Add(*object);
            writer.AddObject(object, localID++);
        }
    scene.AddTo(writer, localID);
    MapFirstLevelAssets(writer, assets);
    return WriteFile(writer, path, error);
}

// A further level: its objects in its own file; with `firstAssets`, the assets they name are the
// first level's shared assets and the built-in resources' objects, else only the scripts.
// A level file of the nodes; with `content`, the nodes' scripts that file names take their fields
// from it; without nodes, the level is made whole from `content`.
// The level's own objects are deleted once its file is written: no other file names them, and a
// build of many levels would otherwise hold every level's objects (their scripts' managed
// instances with them) to its end.
bool WriteLevel(const std::string& path, const std::vector<DemoSceneNode>* nodes, const DemoDataOptions& options,
                ScriptAssets& scripts, const SharedAssets* firstAssets, const ContentScene* content, std::string* error)
{
    MadeObjects made;
    SceneBuilder scene(made, scripts, firstAssets);
    scene.SetContent(content);
    if (nodes == nullptr && content != nullptr)
    {
        if (!scene.BuildFromContent(*content, options.extraIdleGameObjects, error))
            return false;
    }
    else if (nodes == nullptr)
    {
        SetError(error, path + ": a level needs its nodes or its content");
        return false;
    }
    else if (!scene.Build(*nodes, options.extraIdleGameObjects, error))
        return false;
    SerializedFileWriter writer;
    int32_t localID = 1;
    if (Object* settings = MakeRenderSettings(made))
        writer.AddObject(settings, localID++);
    scene.AddTo(writer, localID);
    if (firstAssets != nullptr)
        MapFirstLevelAssets(writer, *firstAssets);
    else
        scripts.MapInto(writer);
    return WriteFile(writer, path, error);
}

// The preload list naming every asset of the file, in file order, then the scripts, the game's
// shaders, the meshes, the textures and the materials: the level that owns the file reads them
// all before its own objects.
bool WriteSharedAssets(const std::string& path, MadeObjects& made, const SharedAssets& shared, std::string* error)
{
    const std::vector<Object*> assets = CollectSharedAssets(shared);
    SerializedFileWriter writer;
    if (IsClassRegistered(PreloadData::kClassID))
    {
        auto* list = static_cast<PreloadData*>(Object::CreateObjectOfClass(PreloadData::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        list->Reset();
        made.Add(*list);
        for (Object* asset : assets)
            list->m_Assets.push_back(PPtr<Object>(asset));
        writer.AddObject(list, kPreloadDataLocalID);
    }
    for (size_t i = 0; i < assets.size(); ++i)
        writer.AddObject(assets[i], kFirstSharedAssetLocalID + int32_t(i),
                         shared.prefabs != nullptr ? shared.prefabs->FieldsOf(assets[i]) : ScriptFieldData());
    // The prefabs' fonts may wrap the built-in font.
    int builtinFileID = 0;
    if (shared.prefabs != nullptr && !shared.prefabs->Empty() && shared.font != nullptr)
        shared.font->MapInto(writer, builtinFileID);
    return WriteFile(writer, path, error);
}

} // namespace

const char* const kDemoToolkitAssembly = "WidgetToolkit.dll";
const float kDemoAmbientLight[4] = {0.36f, 0.38f, 0.42f, 1.0f};

// The bundle's information file: the orientations the splash screen may follow and the
// loading indicator's style.
bool WriteBundleInfo(const std::string& path, std::string* error)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "{\n"
           "  \"UISupportedInterfaceOrientations\": [\"UIInterfaceOrientationLandscapeRight\", \"UIInterfaceOrientationLandscapeLeft\"],\n"
           "  \"UIStatusBarHidden\": true,\n"
           "  \"Orbel_LoadingActivityIndicatorStyle\": 0\n"
           "}\n";
    if (!out.flush())
    {
        if (error)
            *error = "cannot write " + path;
        return false;
    }
    return true;
}

namespace
{
// A further game scene's content (the files its build list names), the builder's options applied
// to a scene made whole from it and refused by a node-table one.
bool ReadFurtherSceneContent(const GameScene& scene, const DemoDataOptions& options, const std::vector<DemoSceneNode>* nodes,
                             ContentScene& content, ContentTexts& texts, std::string* error)
{
    if (!ReadGameSceneContent(options.gameContentFolder, scene, content, error, &texts))
        return false;
    return nodes == nullptr ? ApplyContentOptionsToWholeScene(content, options, error) : RefuseContentOptions(content, error);
}

// A further scene's scripts, in the order its objects are made: a whole content scene's by its
// objects; a node-table scene's by its nodes, those the content makes (a section's nodes and the
// files' made objects) with their content's scripts.
bool AddFurtherSceneScripts(ScriptAssets& scripts, const std::vector<DemoSceneNode>* table, const ContentScene& content, bool fromContent,
                            std::string* error)
{
    const auto addScripts = [&scripts](const ContentObject& object) {
        for (const ContentComponent& component : object.components)
            if (!component.script.empty())
                scripts.ScriptOfClass(component.script, component.assembly.empty() ? nullptr : component.assembly.c_str());
    };
    if (table == nullptr)
    {
        for (const ContentPlacedObject& placed : ContentObjectsInMakingOrder(content))
            addScripts(*placed.object);
        return true;
    }
    std::vector<DemoSceneNode> nodes;
    std::vector<const ContentObject*> madeBy;
    if (!AddContentMadeNodes(*table, fromContent ? &content : nullptr, nodes, madeBy, error))
        return false;
    for (size_t n = 0; n < nodes.size(); ++n)
    {
        if (nodes[n].scriptClass != nullptr)
            scripts.ScriptOfClass(nodes[n].scriptClass, nodes[n].scriptAssembly);
        for (const DemoMoreScript& more : nodes[n].moreScripts)
            scripts.ScriptOfClass(more.scriptClass, more.scriptAssembly);
        if (const ContentObject* object = madeBy[n] != nullptr ? madeBy[n] : nodes[n].fromContent ? content.Find(NodePath(nodes, n)) : nullptr)
            addScripts(*object);
    }
    return true;
}
// The game's resource prefabs. The rider prefab is Level01's rider, its scripts' fields Level01's
// content's; the level tables (names, places and order of the levels' objects, made only for the
// game's folder) and the level catalogue the store's records take are read from the content folder
// the scenes' own reads take.
bool BuildGamePrefabs(MadeObjects& made, ScriptAssets& scripts, const SharedAssets& first, const DemoDataOptions& options, PrefabAssets& prefabs,
                      std::string* error)
{
    if (!UseGameTableContentFolder(options.gameContentFolder, error) || !UseGameCatalogueContent(options.gameContentFolder, error))
        return false;
    const auto level01 = std::find_if(GetGameScenes().begin(), GetGameScenes().end(),
                                      [](const GameScene& scene) { return std::string(scene.name) == "Level01"; });
    if (level01 == GetGameScenes().end())
    {
        *error = "the game's build list has no Level01, whose rider the rider prefab is";
        return false;
    }
    ContentScene riderContent;
    return ReadGameSceneContent(options.gameContentFolder, *level01, riderContent, error) &&
           prefabs.Build(made, scripts, first, options.gameContentFolder, riderContent, error);
}
} // namespace

bool WriteDemoDataFolder(const std::string& folder, const DemoDataOptions& options, std::string* error)
{
    MadeObjects made;
    ScriptAssets scripts(made, options);
    ShaderAssets shaders(made, options);
    if (!shaders.Load(error))
        return false;
    const MeshAssets meshes(made);
    // The atlases' files, read before the textures they draw and the scenes that list their sprites.
    if (!UseAtlasContent(options.demoContentFolder, options.game ? options.gameContentFolder : std::string(), error))
        return false;
    const TextureAssets textures(made, options.game);
    const SpriteAssets sprites(made, textures);
    MaterialAssets materials;
    if (!materials.Make(made, shaders, textures, options, error))
        return false;
    const BuiltinMaterial spriteMaterial(made, shaders, "Sprites-Default", "Sprites/Default", kSpritesDefaultMaterialLocalID);
    const BuiltinMaterial fontMaterial(made, shaders, "Font", "Text/Font", kFontFallbackMaterialLocalID);
    BuiltinFontAssets font;
    if (!font.Make(made, shaders, options, error))
        return false;
    const ProceduralAssets procedural(made, shaders);
    ClipAssets clips;
    if (!clips.Make(made, options, error))
        return false;
    const DemoSignAnimatorAssets signAnimator = options.game ? DemoSignAnimatorAssets() : MakeDemoSignAnimatorAssets(options.demoContentFolder, error);
    if (!options.game && signAnimator.controller == nullptr && IsClassRegistered(Animator::kClassID))
        return false;
    for (Object* object : signAnimator.clips)
        made.Add(*object);
    if (signAnimator.controller)
        made.Add(*signAnimator.controller);
    DemoAudioAssets audio;
    if (!audio.Make(std::string(kFirstSharedAssets) + ".resS", options, error))
        return false;
    const LocalizationAssets localization(made);
    PrefabAssets prefabs;
    std::vector<Object*> netGhost = options.game ? std::vector<Object*>() : MakeDemoNetGhostPrefab();
    for (Object* object : netGhost)
        made.Add(*object);
    std::vector<ContentAsset> physicMaterials;
    if (options.game && !ReadGamePhysicMaterials(options.gameContentFolder, physicMaterials, error))
        return false;
    const SharedAssets first = {&scripts, &shaders, &meshes, &textures, &sprites, &materials, &spriteMaterial, &font, &procedural, &clips,
                                &audio, &localization, &prefabs, &netGhost, &signAnimator, &physicMaterials};
    if (options.game && !BuildGamePrefabs(made, scripts, first, options, prefabs, error))
        return false;
    // The game's further scenes follow its main menu in play order, each a level file naming the
    // first level's assets, with no shared assets of its own; the five tutorial scenes are Level01
    // with their tutorial's objects. Their scripts are made first: every file maps the shared assets by their
    // place in the list, which must not grow after the first is written. A level row the rider
    // cannot ride fails the folder, naming the level and its segment.
    // The demo's one further scene, its second level, is made whole from its own file.
    std::vector<const std::vector<DemoSceneNode>*> further = {nullptr};
    if (options.game)
    {
        for (const LevelRow& row : GetGameLevelRows())
            if (!CheckLevelRow(row, LevelRiderLimits(), error))
                return false;
        if (GetGameRiderPrefabNodes().empty())
        {
            SetError(error, "the rider prefab: " + RiderPrefabError());
            return false;
        }
        further.clear();
        for (size_t i = 1; i < GetGameScenes().size(); ++i)
            further.push_back(GetGameScenes()[i].nodes);
        // The tables are made with the build list; one a fault of its own content left short stops it.
        if (!GameLevelTablesError().empty())
        {
            SetError(error, "the level tables: " + GameLevelTablesError());
            return false;
        }
    }
    // Every scene of the game takes the fields of the content files its build list names: the
    // level scenes (the tutorials, Level01 and the table levels) those of the levels' file, the
    // menu scenes (the world select, the level list, the loading scene; the main menu is
    // mainData's) those of the menus' file, each with its own file's laid over them; a scene
    // without nodes is made whole from them.
    std::vector<ContentScene> contents(further.size());
    std::vector<bool> fromContent(further.size(), false);
    ContentTexts texts;
    for (size_t i = 0; i < further.size(); ++i)
    {
        fromContent[i] = !options.game || !GetGameScenes()[i + 1].content.empty();
        if (!options.game && (!ReadDemoSecondLevelContent(contents[i], error, options.demoContentFolder) ||
                              !ApplyContentOptionsToWholeScene(contents[i], options, error)))
            return false;
        if (options.game && fromContent[i] && !ReadFurtherSceneContent(GetGameScenes()[i + 1], options, further[i], contents[i], texts, error))
            return false;
    }
    // The scripts of the further scenes first, in the order their objects are made.
    if (scripts.IsEnabled())
        for (size_t i = 0; i < further.size(); ++i)
            if (!AddFurtherSceneScripts(scripts, further[i], contents[i], fromContent[i], error))
                return false;
    if (!WriteMainData(JoinPath(folder, "mainData"), options, made, scripts, first, error))
        return false;
    // Each scene's content goes once its level is written.
    for (size_t i = 0; i < further.size(); ++i)
    {
        if (!WriteLevel(JoinPath(folder, FormatString("level%d", int(i))), further[i], options, scripts,
                        options.game ? &first : nullptr, fromContent[i] ? &contents[i] : nullptr, error) ||
            !WriteSharedAssets(JoinPath(folder, FormatString("sharedassets%d.assets", int(i) + 1)), made, SharedAssets(), error))
            return false;
        contents[i] = ContentScene();
    }
    return WriteSharedAssets(JoinPath(folder, kFirstSharedAssets), made, first, error) &&
           audio.WriteResourceImage(JoinPath(folder, kFirstSharedAssets), error) &&
           WriteBuiltinResources(JoinPath(folder, kBuiltinResourcesDataFileName), shaders, spriteMaterial, fontMaterial, font, made,
                                 options, error) &&
           WriteBundleInfo(JoinPath(folder, "Info.json"), error);
}
