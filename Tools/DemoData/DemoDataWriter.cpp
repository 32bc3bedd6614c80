#include "DemoData/DemoDataWriter.h"
#include "DemoData/DemoAssets.h"
#include "DemoData/DemoNodeTables.h"
#include "DemoData/DemoSceneContent.h"
#include "DemoData/DemoAnimator.h"
#include "DemoData/ContentFields.h"
#include "DemoData/ContentScripts.h"
#include "SerializedWriter/StoredValues.h"
#include "Transfer/TypeTree/TypeTree.h"
#include "Mono/MonoRuntime.h"
#include "DemoData/DemoAudio.h"
#include "DemoData/DemoComboGoals.h"
#include "DemoData/DemoDepthEffects.h"
#include "DemoData/DemoGlowEffects.h"
#include "DemoData/DemoFont.h"
#include "DemoData/DemoGameAtlas.h"
#include "DemoData/DemoGameCatalogue.h"
#include "DemoData/DemoLevels.h"
#include "DemoData/DemoMeshes.h"
#include "DemoData/DemoProcedural.h"
#include "DemoData/DemoAuthorizationIcon.h"
#include "DemoData/DemoSkin.h"
#include "DemoData/DemoSpectator.h"
#include "DemoData/DemoSynth.h"
#include "DemoData/DemoTextures.h"
#include "GameContent/GameSceneParts.h"

#include "Animation/Animation.h"
#include "Animator/Animator.h"
#include "Animator/AnimatorController.h"
#include "Animator/Avatar.h"
#include "Animator/RuntimeAnimatorController.h"
#include "Animation/AnimationClip.h"
#include "Camera/Camera.h"
#include "Camera/RenderSettings.h"
#include "Camera/SceneSettings.h"

#include "Foundation/Files/PathUtilities.h"
#include "Foundation/Utilities/Word.h"
#include "Images/TextureFormat.h"
#include "Mono/MonoBehaviour.h"
#include "Mono/MonoManager.h"
#include "Mono/MonoScript.h"
#include "ObjectModel/BuildSettings.h"
#include "ObjectModel/GraphicsSettings.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GameManager.h"
#include "ObjectModel/PlayerSettings.h"
#include "ObjectModel/TextAsset.h"
#include "Camera/Camera.h"
#include "Physics/PhysicMaterial.h"
#include "Player/PreloadData.h"
#include "Physics/PhysicsManager.h"
#include "Physics/Rigidbody.h"
#include "Networking/NetworkManager.h"
#include "DemoNavigation.h"
#include "DemoNetRace.h"
#include "Terrain/TerrainCollider.h"
#include "Terrain/TerrainData.h"
#include "Physics2D/Joints2D.h"
#include "Physics2D/PolygonCollider2D.h"
#include "Physics2D/Rigidbody2D.h"
#include "Scene/GameObject.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/Transform.h"
#include "Foundation/Math/Quaternion.h"
#include "Serialization/Resources/BuiltinResources.h"
#include "Serialization/Resources/ResourceManager.h"
#include "OcclusionDataWriter/OcclusionDataWriter.h"
#include "SerializedWriter/SerializedFileWriter.h"
#include "Shaders/Material.h"
#include "Shaders/ScriptMapper.h"
#include "Shaders/Shader.h"
#include "Text/Font.h"
#include "Shaders/Vexil/ParsedShader.h"
#include "Shaders/Vexil/VexilParser.h"
#include "GfxDevice/GpuProgram.h"
#include "Meshes/Mesh.h"
#include "Renderers/MeshFilter.h"
#include "Renderers/MeshRenderer.h"
#include "Renderers/SkinnedMeshRenderer.h"
#include "Sprites/Sprite.h"
#include "Sprites/SpriteRenderer.h"
#include "Sound/AudioClip.h"
#include "Sound/AudioSource.h"
#include "ProceduralTextures/SubstancePackage.h"
#include "Substance/ProceduralMaterial.h"
#include "Substance/ProceduralTexture.h"
#include "Substance/SubstanceArchive.h"
#include "Textures/Texture2D.h"
#include "Input/InputManager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <sstream>
#include <set>

const char* const kDemoShaderSourcesFolder = ORBEL_DEMO_SHADER_SOURCES_DIR;
const char* const kDemoContentFolder = ORBEL_DEMO_CONTENT_DIR;
const char* const kGameContentFolder = ORBEL_GAME_CONTENT_DIR;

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
class PrefabAssets;
void CollectPrefabs(const PrefabAssets& prefabs, std::vector<Object*>& assets);
Object* FindPrefabBehaviour(const PrefabAssets& prefabs, const char* name);
bool GivePrefabBehaviourInstance(const PrefabAssets& prefabs, MonoBehaviour& behaviour, std::string* why);

// The assets of the first level's shared-assets file.
struct SharedAssets
{
    const ScriptAssets* scripts = nullptr;
    const ShaderAssets* shaders = nullptr;
    const MeshAssets* meshes = nullptr;
    const TextureAssets* textures = nullptr;
    const SpriteAssets* sprites = nullptr;
    const MaterialAssets* materials = nullptr;
    const BuiltinMaterial* spriteMaterial = nullptr;
    const BuiltinFontAssets* font = nullptr;
    const ProceduralAssets* procedural = nullptr;
    const ClipAssets* clips = nullptr;
    const DemoAudioAssets* audio = nullptr;
    const LocalizationAssets* localization = nullptr;
    const PrefabAssets* prefabs = nullptr;
    const std::vector<Object*>* netGhost = nullptr;
    const DemoSignAnimatorAssets* signAnimator = nullptr;
};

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
        CollectPrefabs(*shared.prefabs, assets);
    if (shared.netGhost != nullptr)
        assets.insert(assets.end(), shared.netGhost->begin(), shared.netGhost->end());
    return assets;
}

// A behaviour of a node, its own script's or a further one's.
struct NodeScript
{
    MonoBehaviour* behaviour;
    size_t node;
    const char* scriptClass;
    const char* scriptAssembly;
};

class SceneBuilder
{
public:
    SceneBuilder(MadeObjects& made, ScriptAssets& scripts, const SharedAssets* assets = nullptr)
        : m_Made(made), m_Scripts(scripts), m_Meshes(assets ? assets->meshes : nullptr), m_Materials(assets ? assets->materials : nullptr),
          m_Procedural(assets ? assets->procedural : nullptr), m_Textures(assets ? assets->textures : nullptr),
          m_Sprites(assets ? assets->sprites : nullptr), m_SpriteMaterial(assets && assets->spriteMaterial ? assets->spriteMaterial->Get() : nullptr),
          m_FontMaterial(assets && assets->font ? assets->font->GetMaterial() : nullptr),
          m_Font(assets && assets->font ? assets->font->GetFont() : nullptr), m_Clips(assets ? assets->clips : nullptr),
          m_Audio(assets ? assets->audio : nullptr), m_Prefabs(assets ? assets->prefabs : nullptr),
          m_SignAnimator(assets ? assets->signAnimator : nullptr),
          m_Shaders(assets ? assets->shaders : nullptr)
    {
    }

    bool Build(const std::vector<DemoSceneNode>& table, int idleGameObjects, std::string* error)
    {
        if (!IsClassRegistered(GameObject::kClassID) || !IsClassRegistered(Transform::kClassID))
        {
            SetError(error, "the GameObject and Transform classes are not registered");
            return false;
        }
        // The objects the content files make, each a node of its own whose components are the
        // files', after the table's nodes; the table's nodes of a section take theirs from the files.
        std::vector<DemoSceneNode> nodes;
        std::vector<const ContentObject*> madeBy;
        if (!AddContentMadeNodes(table, m_Content, nodes, madeBy, error) ||
            (m_Content != nullptr && (!FindContentNodesObjects(nodes, madeBy, error) || !CheckContentNamesTheNodes(nodes, madeBy, error))))
            return false;
        // The engine components the file makes, given their fields once the hierarchy stands.
        std::vector<std::pair<Object*, const ContentComponent*>> madeComponents;
        std::vector<Transform*> transforms;
        std::vector<MonoBehaviour*> behaviours;
        std::vector<NodeScript> moreScripts;
        // Nodes whose parent comes later in the table, with that parent's index.
        std::vector<std::pair<size_t, size_t>> laterParents;
        for (const DemoSceneNode& node : nodes)
        {
            const bool earlier = node.parent >= 0 && size_t(node.parent) < transforms.size();
            Transform* parent = earlier ? transforms[size_t(node.parent)] : nullptr;
            if (node.parent >= 0 && !earlier)
                laterParents.emplace_back(transforms.size(), size_t(node.parent));
            behaviours.push_back(nullptr);
            transforms.push_back(Add(node.name, parent, node.position, node.scriptClass, node.scriptAssembly, &behaviours.back()));
            if (behaviours.back() != nullptr && !node.scriptEnabled)
                behaviours.back()->SetEnabled(false);
            if (transforms.back() != nullptr)
                for (const DemoMoreScript& more : node.moreScripts)
                    if (MonoBehaviour* script = AddScript(transforms.back()->GetGameObject(), more.scriptClass, more.scriptAssembly))
                    {
                        if (!more.enabled)
                            script->SetEnabled(false);
                        moreScripts.push_back({script, transforms.size() - 1, more.scriptClass, more.scriptAssembly});
                    }
            if (Transform* transform = transforms.back())
            {
                GameObject& gameObject = transform->GetGameObject();
                gameObject.SetLayer(node.layer);
                gameObject.SetTag(node.tag);
                transform->SetLocalEulerAngles({node.rotation[0], node.rotation[1], node.rotation[2]});
                transform->SetLocalScale({node.scale[0], node.scale[1], node.scale[2]});
                AddMesh(gameObject, node.mesh, node.material, !node.bones.empty());
                AddCamera(gameObject, node.camera);
                if (const ContentObject* object = madeBy[transforms.size() - 1])
                    if (!AddContentComponents(gameObject, *object, transforms.size() - 1, moreScripts, madeComponents, error))
                        return false;
            }
        }
        // Parents that come later in the table, now that they exist; the local positions stay.
        for (const auto& [child, parent] : laterParents)
            if (parent < transforms.size() && transforms[child] && transforms[parent])
                transforms[child]->SetParent(transforms[parent], 0);
        // The references among the nodes, their paths made once.
        const ContentReferenceResolver resolve = ContentResolver(nodes, transforms);
        if (!StoreContentEngineComponents(nodes, transforms, resolve, error))
            return false;
        for (const auto& [object, component] : madeComponents)
            if (!SetContentObjectFields(*object, component->fields, component->className, error, resolve))
                return false;
        // Bones and script fields last: they may name later nodes.
        for (size_t i = 0; i < nodes.size(); ++i)
            if (!nodes[i].bones.empty() && transforms[i])
                StoreBones(transforms[i]->GetGameObject(), nodes[i].bones, transforms);
        // The script fields last: they may name game objects of later nodes.
        std::vector<NodeScript> scripts;
        for (size_t i = 0; i < nodes.size(); ++i)
            if (behaviours[i] != nullptr)
                scripts.push_back({behaviours[i], i, nodes[i].scriptClass, nodes[i].scriptAssembly});
        scripts.insert(scripts.end(), moreScripts.begin(), moreScripts.end());
        if (!StoreNodeScripts(nodes, scripts, resolve, error))
            return false;
        AddIdleGameObjects(idleGameObjects);
        return true;
    }

    // A whole scene from its content: each object (in the order the files give, see
    // ContentObjectsInMakingOrder) a game object with a Transform under its parent's, given its
    // own stored fields, its engine components by class, each made fresh and given the file's
    // fields by name through the class's own transfer (a field left out keeps the class's
    // default), and its scripts, whose managed instances are all made before any fields are set
    // (a field may hold a later object's script); then the idle objects. A class the builder does
    // not know or a field the class does not store stops the build.
    bool BuildFromContent(const ContentScene& content, int idleGameObjects, std::string* error)
    {
        if (!IsClassRegistered(GameObject::kClassID) || !IsClassRegistered(Transform::kClassID))
            return ContentFault(error, "the GameObject and Transform classes are not registered");
        std::map<std::string, Transform*> made;
        // The objects by path for the references: a path several share names none of them.
        ContentPathIndex paths;
        std::vector<Transform*> objects;
        std::vector<std::pair<MonoBehaviour*, const ContentComponent*>> scripts;
        // The engine components' fields once every object stands: they may name later objects.
        std::vector<std::pair<Object*, const ContentComponent*>> engines;
        // The code parts to run once the hierarchy stands, and the objects made before their
        // parents (`later-parent`), each with its parent's path.
        std::vector<std::pair<GameObject*, const ContentComponent*>> codeParts;
        std::vector<std::pair<Transform*, std::string>> laterParents;
        for (const ContentPlacedObject& placed : ContentObjectsInMakingOrder(content))
        {
            const ContentObject& object = *placed.object;
            const float origin[3] = {0.0f, 0.0f, 0.0f};
            const auto parent = placed.parent.empty() ? made.end() : made.find(placed.parent);
            Transform* transform = Add(object.name.c_str(), parent == made.end() ? nullptr : parent->second, origin, nullptr, nullptr);
            if (transform == nullptr)
                return ContentFault(error, object.mark.Text() + ": the GameObject and Transform classes are not registered");
            if (!placed.parent.empty() && parent == made.end())
                laterParents.emplace_back(transform, placed.parent);
            made[placed.path] = transform;
            paths.Add(placed.path, objects.size());
            objects.push_back(transform);
            GameObject& gameObject = transform->GetGameObject();
            if (!SetContentObjectFields(gameObject, object.fields, "game object " + object.name, error))
                return false;
            for (const ContentComponent& component : object.components)
            {
                if (!component.code.empty())
                {
                    if (m_CodeParts.count(component.code) == 0)
                        return ContentFault(error, component.mark.Text() + ": the builder has no code part '" + component.code + "' for this scene");
                    // Its components follow the object's others, so it is given last.
                    if (&component != &object.components.back())
                        return ContentFault(error, component.mark.Text() + ": code part '" + component.code +
                                                       "' comes last among its object's components (it makes them after the others)");
                    codeParts.emplace_back(&gameObject, &component);
                    continue;
                }
                if (!component.script.empty())
                {
                    if (MonoBehaviour* script = AddScript(gameObject, component.script.c_str(), ContentAssembly(component)))
                        scripts.emplace_back(script, &component);
                    continue;
                }
                Object* added = component.className == "Transform" ? transform : AddContentComponent(gameObject, component.className);
                // The builder registers every engine class and starts the script runtime; a
                // test writing the data with some classes only (and no runtime) gets the
                // components of those, as the node table's levels do.
                if (added == nullptr && !IsMonoRuntimeInitialized())
                    continue;
                if (added == nullptr)
                    return ContentFault(error, component.mark.Text() + ": no engine class '" + component.className + "' is registered");
                engines.emplace_back(added, &component);
            }
        }
        // The objects made before their parents move under them now, in making order, keeping
        // their local places.
        for (const auto& [child, parent] : laterParents)
            child->SetParent(made.at(parent), 0);
        const ContentReferenceResolver resolve = ContentResolver(std::move(paths), objects, content);
        for (const auto& [engine, component] : engines)
            if (!SetContentObjectFields(*engine, component->fields, component->className, error, resolve))
                return false;
        // The code parts, once every object stands at its place: before the scripts' fields,
        // which may name what they make (a terrain's data).
        for (const auto& [gameObject, component] : codeParts)
            if (!m_CodeParts.at(component->code)(*gameObject, error))
                return false;
        // Without a runtime (a test writing the data without scripts' code) a script is stored
        // with its script reference alone.
        if (IsMonoRuntimeInitialized())
        {
            for (const auto& [behaviour, component] : scripts)
                if (!MakeContentScriptInstance(*behaviour, *m_Scripts.ScriptOfClass(component->script, ContentAssembly(*component)), *component, error))
                    return false;
            for (const auto& [behaviour, component] : scripts)
                if (!SetContentScriptFields(*behaviour, *m_Scripts.ScriptOfClass(component->script, ContentAssembly(*component)), *component,
                                            resolve, error) ||
                    !BlankEventTypeNames(*behaviour, *component, error))
                    return false;
        }
        AddIdleGameObjects(idleGameObjects);
        return true;
    }

    // The assembly a content script names; null for the game's.
    static const char* ContentAssembly(const ContentComponent& component)
    {
        return component.assembly.empty() ? nullptr : component.assembly.c_str();
    }

    // N idle game objects under one "Idle" object, a hundred to a row.
    void AddIdleGameObjects(int idleGameObjects)
    {
        if (idleGameObjects <= 0)
            return;
        const float origin[3] = {0.0f, 0.0f, 0.0f};
        Transform* idle = Add("Idle", nullptr, origin, nullptr, nullptr);
        for (int i = 0; i < idleGameObjects; ++i)
        {
            const float position[3] = {float(i % 100), 0.0f, float(i / 100)};
            Add(("Idle " + std::to_string(i)).c_str(), idle, position, nullptr, nullptr);
        }
    }

    static bool ContentFault(std::string* error, const std::string& text)
    {
        SetError(error, text);
        return false;
    }

    // A fresh component of the registered class of that name on the game object; null for a
    // name no registered component class has.
    Object* AddContentComponent(GameObject& gameObject, const std::string& className)
    {
        const int classID = Object::ClassIDOfName(className.c_str());
        Object* object = classID > 0 && IsClassRegistered(classID) ? Object::CreateObjectOfClass(classID, 0, kMemBaseObject, kCreateObjectDefault) : nullptr;
        if (object != nullptr && !object->IsDerivedFrom(Component::kClassID))
        {
            DeleteObjectNow(object);
            object = nullptr;
        }
        if (object == nullptr)
            return nullptr;
        auto* component = static_cast<Component*>(object);
        component->Reset();
        gameObject.AddComponentInternal(component);
        m_Made.Add(*component);
        return component;
    }

    // The fields a content mapping names set onto the object through its own transfer, its
    // references resolved by `resolve` (none when null).
    static bool SetContentObjectFields(Object& object, const ContentNode& fields, const std::string& owner, std::string* error,
                                       const ContentReferenceResolver& resolve = nullptr)
    {
        TypeTree tree;
        StoredValue values;
        std::string why;
        if (!ReadObjectValues(object, tree, values, &why))
            return ContentFault(error, fields.mark.Text() + ": " + owner + ": " + why);
        if (!ApplyContentFields(fields, values, owner, resolve, error))
            return false;
        if (!StoreObjectValues(object, values, &why))
            return ContentFault(error, fields.mark.Text() + ": " + owner + ": " + why);
        return true;
    }

    // Gives a behaviour its content file gives no fields (StoreNodeScripts) the managed instance its
    // stored fields make, which it is then written from, so that a content field can hold it.
    bool GiveTableBehaviourInstance(MonoBehaviour& behaviour, std::string* why)
    {
        const auto fields = m_ScriptFields.find(&behaviour);
        if (fields == m_ScriptFields.end())
            return *why = "it has no stored fields to make its instance from", false;
        if (!MakeScriptInstanceFromBytes(behaviour, fields->second.MemoryBytes(), why))
            return false;
        m_ScriptFields.erase(fields);
        return true;
    }

    // The level's content file, which gives the nodes' scripts their fields by name.
    void SetContent(const ContentScene* content) { m_Content = content; }
    // The code parts the demo's first level calls by name (`code: NAME`), each making its
    // components on its game object once the hierarchy stands: the hill's terrain data and
    // collider, the 2D disc's body, collider and hinge (pinned where the disc stands) with its
    // sprite, tinted, the collider then fitted to the sprite's outline, and the spectator's human
    // avatar from the finished figure, with its animator.
    void SetDemoFirstLevelCodeParts(const DemoTerrain& hill, const DemoPhysics2D& disc, const char* discSprite, const float discTint[4])
    {
        m_CodeParts = {{"Hill Terrain", [this, &hill](GameObject& gameObject, std::string*) { return AddTerrain(gameObject, &hill), true; }},
                       {"Disc 2D",
                        [this, &disc, discSprite, discTint](GameObject& gameObject, std::string*) {
                            AddPhysics2D(gameObject, disc);
                            AddSprite(gameObject, discSprite, discTint);
                            FitPhysics2D(gameObject);
                            return true;
                        }},
                       {kDemoSpectatorAvatarPart, [this](GameObject& gameObject, std::string* error) {
                            return AddHumanoidAnimator(gameObject, DemoSpectatorDescription(), error);
                        }}};
    }
    // The level the built nodes were taken from (a prefab's): a content reference to one of its
    // objects the built table lacks is stored as none, as a prefab holds no reference into a scene.
    void SetTakenFrom(const std::vector<DemoSceneNode>* level) { m_TakenFrom = level; }

    const std::vector<GameObject*>& GetGameObjects() const { return m_GameObjects; }
    // Whether the game object was given a script (written or not: scripts are left out while they
    // are not written).
    bool HasScript(GameObject& gameObject) const { return m_Scripted.count(&gameObject) != 0; }
    const std::vector<PhysicMaterial*>& GetPhysicMaterials() const { return m_PhysicMaterials; }
    // The stored script fields of a component (none for other objects).
    ScriptFieldData FieldsOf(const Object* object) const
    {
        auto fields = m_ScriptFields.find(dynamic_cast<const Component*>(object));
        return fields == m_ScriptFields.end() ? ScriptFieldData() : fields->second;
    }

    // Each game object, then its components, under consecutive local IDs from `firstLocalID`.
    void AddTo(SerializedFileWriter& writer, int32_t firstLocalID) const
    {
        int32_t localID = firstLocalID;
        for (GameObject* gameObject : m_GameObjects)
        {
            writer.AddObject(gameObject, localID++);
            for (int i = 0; i < gameObject->GetComponentCount(); ++i)
            {
                Component* component = gameObject->GetComponentPtrAtIndex(i);
                auto fields = m_ScriptFields.find(component);
                writer.AddObject(component, localID++, fields == m_ScriptFields.end() ? ScriptFieldData() : fields->second);
            }
        }
        for (PhysicMaterial* material : m_PhysicMaterials)
            writer.AddObject(material, localID++);
        for (TerrainData* data : m_TerrainData)
            writer.AddObject(data, localID++);
        for (Object* avatar : m_Avatars)
            writer.AddObject(avatar, localID++);
        for (Object* object : m_TerrainAssets)
            writer.AddObject(object, localID++);
    }

private:
    // Stored with their settings only, like the script behaviours: nothing simulates while the
    // data is written.
    template<class T>
    T* AddStored(GameObject& gameObject)
    {
        T* component = static_cast<T*>(Object::CreateObjectOfClass(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        component->Reset();
        gameObject.AddComponentInternal(component);
        m_Made.Add(*component);
        return component;
    }

    // A mesh filter naming the mesh and a mesh renderer with one material slot, holding the
    // material when there is one.
    void AddMesh(GameObject& gameObject, const char* meshName, const char* materialName, bool skinned)
    {
        Mesh* mesh = m_Meshes ? m_Meshes->Find(meshName) : nullptr;
        if (mesh && skinned && IsClassRegistered(SkinnedMeshRenderer::kClassID))
        {
            SkinnedMeshRenderer* renderer = AddStored<SkinnedMeshRenderer>(gameObject);
            renderer->ResetForOwner();
            renderer->SetMesh(PPtr<Mesh>(mesh));
            for (int i = 0; i < renderer->GetBlendShapeCount(); ++i)
                renderer->SetBlendShapeWeight(i, 0.0f);
            if (Material* material = FindMaterial(materialName))
                renderer->SetMaterial(PPtr<Material>(material), 0);
            return;
        }
        if (!mesh || !IsClassRegistered(MeshFilter::kClassID) || !IsClassRegistered(MeshRenderer::kClassID))
            return;
        AddStored<MeshFilter>(gameObject)->SetSharedMesh(PPtr<Mesh>(mesh));
        MeshRenderer* renderer = AddStored<MeshRenderer>(gameObject);
        renderer->ResetForOwner();
        if (Material* material = FindMaterial(materialName))
            renderer->SetMaterial(PPtr<Material>(material), 0);
    }

    // An animator using a human avatar built from the hierarchy under the game object, playing
    // the cheer made for it, stored with the scene, the hierarchy optimised.
    bool AddHumanoidAnimator(GameObject& gameObject, const HumanDescription& description, std::string* error)
    {
        if (!IsClassRegistered(Avatar::kClassID) || !IsClassRegistered(Animator::kClassID))
            return true;
        Avatar* avatar = MakeDemoHumanAvatar(gameObject, description, error);
        if (!avatar)
            return false;
        m_Made.Add(*avatar);
        m_Avatars.push_back(avatar);
        std::string reason;
        const DemoSpectatorCheer cheer = MakeDemoSpectatorCheer(*avatar, &reason);
        if (!reason.empty())
            return SetError(error, reason), false;
        Animator* animator = AddStored<Animator>(gameObject);
        animator->SetAvatar(avatar);
        if (cheer.controller)
        {
            m_Made.Add(*cheer.clip), m_Made.Add(*cheer.controller);
            m_Avatars.insert(m_Avatars.end(), {cheer.clip, cheer.controller});
            animator->SetController(cheer.controller);
        }
        OptimizeDemoSpectator(gameObject);
        return true;
    }

    // The demo material or the procedural material of that name, or null.
    Material* FindMaterial(const char* name) const
    {
        if (Material* material = m_Materials ? m_Materials->Find(name) : nullptr)
            return material;
        // The built-in sprite material ("Sprites-Default"), which sprites and particles draw with.
        if (m_SpriteMaterial != nullptr && name == std::string(m_SpriteMaterial->GetName()))
            return m_SpriteMaterial;
        return m_Procedural ? m_Procedural->Find(name) : nullptr;
    }

    // A sprite renderer drawing the sprite tinted, with the built-in sprite material.
    void AddSprite(GameObject& gameObject, const char* spriteName, const float color[4])
    {
        Sprite* sprite = m_Sprites ? m_Sprites->Find(spriteName) : nullptr;
        if (!sprite || !IsClassRegistered(SpriteRenderer::kClassID))
            return;
        SpriteRenderer* renderer = AddStored<SpriteRenderer>(gameObject);
        renderer->ResetForOwner();
        renderer->SetMaterialCount(1);
        renderer->SetMaterial(PPtr<Material>(m_SpriteMaterial), 0);
        renderer->SetSprite(PPtr<Sprite>(sprite));
        renderer->SetColor({color[0], color[1], color[2], color[3]});
    }

    // The skinned mesh renderer's bones: the named nodes' transforms in order.
    static void StoreBones(GameObject& gameObject, const std::vector<int>& bones, const std::vector<Transform*>& transforms)
    {
        SkinnedMeshRenderer* renderer = gameObject.GetComponent<SkinnedMeshRenderer>();
        if (!renderer)
            return;
        SkinnedMeshRenderer::BoneArray list;
        for (int bone : bones)
            list.push_back(PPtr<Transform>(bone >= 0 && size_t(bone) < transforms.size() ? transforms[size_t(bone)] : nullptr));
        renderer->SetBones(list);
    }

    void AddCamera(GameObject& gameObject, const DemoCamera* spec)
    {
        if (spec == nullptr || !IsClassRegistered(Camera::kClassID))
            return;
        Camera* camera = AddStored<Camera>(gameObject);
        camera->SetClearFlags(spec->clearFlags);
        camera->SetOrthographic(spec->orthographic);
        camera->SetOrthographicSize(spec->orthographicSize);
        camera->SetDepth(spec->depth);
        camera->SetCullingMask(spec->cullingMask);
        camera->SetBackgroundColor({spec->background[0], spec->background[1], spec->background[2], spec->background[3]});
        camera->SetNear(spec->nearClip);
        camera->SetFar(spec->farClip);
    }

    // The content objects of the table's nodes made from content (fromContent), as those the file
    // makes. False naming a node whose path the content files do not give, or one the table's code
    // also gives a component (it would stand beside the files' own, as a second of its class).
    bool FindContentNodesObjects(const std::vector<DemoSceneNode>& nodes, std::vector<const ContentObject*>& madeBy, std::string* error) const
    {
        for (size_t i = 0; i < nodes.size(); ++i)
            if (nodes[i].fromContent && madeBy[i] == nullptr)
            {
                const std::string path = NodePath(nodes, i);
                madeBy[i] = m_Content->Find(path);
                if (madeBy[i] == nullptr)
                    return ContentFault(error, "object '" + path + "' is made from the scene's content files, which give no object '" + path + "'");
                if (const char* given = CodeComponentOf(nodes[i]))
                    return ContentFault(error, "object '" + path + "' is made from the scene's content files, but the table's code gives it " + given);
            }
        return true;
    }

    // What of its own a node of the table's code makes beside its object (a component or a
    // script), or null when it makes none.
    static const char* CodeComponentOf(const DemoSceneNode& node)
    {
        const struct
        {
            bool given;
            const char* what;
        } kGiven[] = {{node.scriptClass != nullptr || !node.moreScripts.empty(), "a script"},
                      {node.mesh != nullptr, "something drawn"},
                      {node.camera != nullptr, "a camera"}};
        for (const auto& given : kGiven)
            if (given.given)
                return given.what;
        return nullptr;
    }

    // A made object's own fields and its components in the file's order: its scripts (added to
    // `scripts`, which take their fields with the nodes' scripts) and its engine classes, made fresh
    // (added to `made`, which take theirs once the hierarchy stands); its transform is the one
    // every object has.
    bool AddContentComponents(GameObject& gameObject, const ContentObject& object, size_t node, std::vector<NodeScript>& scripts,
                              std::vector<std::pair<Object*, const ContentComponent*>>& made, std::string* error)
    {
        if (!SetContentObjectFields(gameObject, object.fields, "game object " + object.name, error))
            return false;
        for (const ContentComponent& component : object.components)
        {
            const char* assembly = component.assembly.empty() ? nullptr : component.assembly.c_str();
            if (!component.script.empty())
            {
                if (MonoBehaviour* script = AddScript(gameObject, component.script.c_str(), assembly))
                {
                    if (!component.enabled)
                        script->SetEnabled(false);
                    scripts.push_back({script, node, component.script.c_str(), assembly});
                }
                continue;
            }
            if (component.className == "Transform")
                continue;
            Object* added = AddContentComponent(gameObject, component.className);
            // As in a whole content scene: a test writing the data with some classes only (and no
            // script runtime) gets the components of those.
            if (added == nullptr && IsMonoRuntimeInitialized())
                return ContentFault(error, component.mark.Text() + ": no engine class '" + component.className + "' is registered");
            if (added != nullptr)
                made.emplace_back(added, &component);
        }
        return true;
    }

    // Whether the content file names only objects of the level's nodes and, on each, only scripts
    // of its node's classes (its own and its further ones) and its transform, which the build
    // takes from the file; an object the file makes (madeBy) has what the file gives it.
    bool CheckContentNamesTheNodes(const std::vector<DemoSceneNode>& nodes, const std::vector<const ContentObject*>& madeBy, std::string* error) const
    {
        ContentPathIndex paths;
        const std::vector<std::string> nodePaths = NodePaths(nodes);
        for (size_t i = 0; i < nodePaths.size(); ++i)
            paths.Add(nodePaths[i], i);
        const auto nodeAt = [&nodes, &paths](const std::string& path) -> const DemoSceneNode* {
            const std::vector<size_t>& at = paths.At(path);
            return at.empty() ? nullptr : &nodes[at.front()];
        };
        return CheckContentNamesTheLevel(
            *m_Content, [&nodeAt](const std::string& path) { return nodeAt(path) != nullptr; },
            [&nodeAt, &nodes, &madeBy](const std::string& path, const ContentComponent& component) {
                const DemoSceneNode* node = nodeAt(path);
                // A code part runs in a scene made whole from content only.
                if (!component.code.empty())
                    return false;
                if (node != nullptr && madeBy[size_t(node - nodes.data())] != nullptr)
                    return true;
                if (node == nullptr || component.script.empty())
                    return node != nullptr;
                bool known = node->scriptClass != nullptr && component.script == node->scriptClass;
                for (const DemoMoreScript& more : node->moreScripts)
                    known = known || component.script == more.scriptClass;
                return known;
            },
            error);
    }

    // The engine components' fields the content file gives a node's object (its `class: Transform`
    // component: its place, turn and scale; its camera's, ...), set over the node table's through
    // each class's own transfer once the hierarchy stands; the fields the file leaves out keep the
    // table's. A class the node's object does not have stops the build.
    bool StoreContentEngineComponents(const std::vector<DemoSceneNode>& nodes, const std::vector<Transform*>& transforms,
                                      const ContentReferenceResolver& resolve, std::string* error)
    {
        for (size_t i = 0; m_Content != nullptr && i < nodes.size(); ++i)
            if (const ContentObject* object = transforms[i] != nullptr ? m_Content->Find(NodePath(nodes, i)) : nullptr)
                for (const ContentComponent& component : object->components)
                {
                    if (component.className.empty())
                        continue;
                    GameObject& gameObject = transforms[i]->GetGameObject();
                    const int classID = Object::ClassIDOfName(component.className.c_str());
                    Component* engine = nullptr;
                    for (int c = 0; engine == nullptr && c < gameObject.GetComponentCount(); ++c)
                        if (classID > 0 && gameObject.GetComponentPtrAtIndex(c)->GetClassID() == classID)
                            engine = gameObject.GetComponentPtrAtIndex(c);
                    // The builder registers every engine class and starts the script runtime; a
                    // test writing the data with some classes only (and no runtime) gets the
                    // components of those, as BuildFromContent does.
                    if (engine == nullptr && !IsMonoRuntimeInitialized())
                        continue;
                    if (engine == nullptr)
                        return ContentFault(error, component.mark.Text() + ": object '" + NodePath(nodes, i) + "' in the level has no class '" +
                                                       component.className + "' written from its content file");
                    if (engine != nullptr &&
                        !SetContentObjectFields(*engine, component.fields, component.className, error, resolve))
                        return false;
                }
        return true;
    }

    // The content file's script of that class on the node's object, or null.
    const ContentComponent* ContentScriptOf(const std::vector<DemoSceneNode>& nodes, size_t index, const char* scriptClass) const
    {
        const ContentObject* object = m_Content != nullptr && scriptClass != nullptr ? m_Content->Find(NodePath(nodes, index)) : nullptr;
        if (object != nullptr)
            for (const ContentComponent& component : object->components)
                if (component.script == scriptClass)
                    return &component;
        return nullptr;
    }

    // Each node's behaviours (its own script's and its further ones) get their stored fields: a
    // script the level's content file gives takes them by name from there, laid out by the running
    // script runtime; one the file does not give stores none (a script without stored fields), and
    // a content field may still hold it (GiveTableBehaviourInstance). Without a runtime (a test
    // writing the data without scripts' code) a content script is stored with its script
    // reference alone, as every behaviour is then. Every content script's managed instance is made
    // before any fields are set, so a field may hold a later node's script.
    bool StoreNodeScripts(const std::vector<DemoSceneNode>& nodes, const std::vector<NodeScript>& scripts, const ContentReferenceResolver& resolve,
                          std::string* error)
    {
        const bool running = IsMonoRuntimeInitialized();
        for (const NodeScript& script : scripts)
            if (const ContentComponent* content = running ? ContentScriptOf(nodes, script.node, script.scriptClass) : nullptr)
                if (!MakeContentScriptInstance(*script.behaviour, *m_Scripts.ScriptOfClass(script.scriptClass, script.scriptAssembly), *content, error))
                    return false;
        for (const NodeScript& script : scripts)
        {
            const ContentComponent* content = ContentScriptOf(nodes, script.node, script.scriptClass);
            if (content == nullptr)
                m_ScriptFields[script.behaviour] = ScriptFieldData();
            else if (running && (!SetContentScriptFields(*script.behaviour, *m_Scripts.ScriptOfClass(script.scriptClass, script.scriptAssembly), *content,
                                                         resolve, error) ||
                                 !BlankEventTypeNames(*script.behaviour, *content, error)))
                return false;
        }
        return true;
    }

    // The level's asset of that name a reference of stored type `type` ("PPtr<AudioClip>") names, or
    // null: a sound clip, an animation clip, a material (the demo's, a procedural one or a built-in
    // one), a sprite, the sign's animator controller, a mesh, a shader, a texture, the built-in font,
    // a terrain's data or a physic material of the game's (made the first time it is named).
    // A script's field names its type "PPtr<$AudioClip>", an engine class's "PPtr<AudioClip>".
    const Object* FindContentAsset(const std::string& name, const std::string& stored)
    {
        const std::string type = stored.rfind("PPtr<$", 0) == 0 ? "PPtr<" + stored.substr(6) : stored;
        if (type == "PPtr<AudioClip>")
            return m_Audio ? m_Audio->Find(name.c_str()) : nullptr;
        if (type == "PPtr<AnimationClip>")
            return m_Clips ? m_Clips->Find(name.c_str()) : nullptr;
        if (type == "PPtr<Material>")
        {
            if (Material* material = FindMaterial(name.c_str()))
                return material;
            // The built-in font's material, which text draws with.
            return m_FontMaterial != nullptr && name == m_FontMaterial->GetName() ? m_FontMaterial : nullptr;
        }
        if (type == "PPtr<Sprite>")
            return m_Sprites ? m_Sprites->Find(name.c_str()) : nullptr;
        if (type == "PPtr<RuntimeAnimatorController>")
        {
            RuntimeAnimatorController* controller = m_SignAnimator ? m_SignAnimator->controller : nullptr;
            return controller != nullptr && name == controller->GetName() ? controller : nullptr;
        }
        if (type == "PPtr<Mesh>")
            return m_Meshes ? m_Meshes->Find(name.c_str()) : nullptr;
        if (type == "PPtr<Shader>")
            return m_Shaders ? m_Shaders->Find(name.c_str()) : nullptr;
        if (type == "PPtr<Texture>" || type == "PPtr<Texture2D>")
            return m_Textures ? m_Textures->Find(name.c_str()) : nullptr;
        if (type == "PPtr<Font>")
            return m_Font != nullptr && m_Font->GetName() == name ? m_Font : nullptr;
        if (type == "PPtr<TerrainData>")
            for (TerrainData* data : m_TerrainData)
                if (data->GetName() == name)
                    return data;
        if (type == "PPtr<PhysicMaterial>")
            return PhysicMaterialNamed(name.c_str());
        return nullptr;
    }

    // The content's references among the level's nodes.
    ContentReferenceResolver ContentResolver(const std::vector<DemoSceneNode>& nodes, const std::vector<Transform*>& transforms)
    {
        static const ContentScene kLevel;
        ContentPathIndex paths;
        const std::vector<std::string> nodePaths = NodePaths(nodes);
        for (size_t i = 0; i < nodePaths.size(); ++i)
            if (transforms[i] != nullptr)
                paths.Add(nodePaths[i], i);
        return ContentResolver(std::move(paths), transforms, m_Content != nullptr ? *m_Content : kLevel);
    }

    // The content's references among the level's objects, `objects[i]` the transform of each
    // object `paths` gives by path: {object: PATH} is the game object at that path (a path that
    // several objects share names none: the reference cannot say which), or with `component:` its
    // component of that class or its script of that name; {asset: NAME} the level's asset of that
    // name and of the field's type; {prefab: NAME} the behaviour of the resource prefab of that
    // name. `objects` and `content` (which words the faults) outlive the resolver.
    ContentReferenceResolver ContentResolver(ContentPathIndex paths, const std::vector<Transform*>& objects, const ContentScene& content)
    {
        return [this, paths = std::move(paths), &objects, &content](const ContentReference& reference, const std::string& type,
                                                                     std::string* why) -> int32_t {
            const std::vector<size_t>& at = paths.At(reference.object);
            if (at.size() > 1)
            {
                *why = ContentObjectShared(content, reference.object, at.size());
                return 0;
            }
            if (!reference.asset.empty())
            {
                if (const Object* asset = FindContentAsset(reference.asset, type))
                    return asset->GetInstanceID();
                // A test writing the data with some classes only (and no script runtime) lacks
                // the assets of the others: its references to them are none, as the node tables'
                // levels store them.
                if (!IsMonoRuntimeInitialized())
                    return kContentReferenceNone;
                *why = "no asset '" + reference.asset + "' of type " + type + " among the level's";
                return 0;
            }
            if (!reference.prefab.empty())
            {
                // A field holds a behaviour through its managed instance: one the prefab's node
                // table wrote gets it from its stored fields.
                auto* behaviour = m_Prefabs ? dynamic_cast<MonoBehaviour*>(FindPrefabBehaviour(*m_Prefabs, reference.prefab.c_str())) : nullptr;
                std::string reason;
                if (behaviour != nullptr && IsMonoRuntimeInitialized() && behaviour->GetInstance() == nullptr &&
                    !GivePrefabBehaviourInstance(*m_Prefabs, *behaviour, &reason))
                {
                    *why = "the behaviour of resource prefab '" + reference.prefab + "' cannot be held: " + reason;
                    return 0;
                }
                if (behaviour != nullptr && IsMonoRuntimeInitialized() && !ScriptFieldCanHold(type, *behaviour))
                {
                    *why = "the behaviour of resource prefab '" + reference.prefab + "' is no " + type;
                    return 0;
                }
                if (behaviour != nullptr)
                    return behaviour->GetInstanceID();
                *why = "no resource prefab '" + reference.prefab + "' with a behaviour among the level's";
                return 0;
            }
            if (Transform* transform = at.empty() ? nullptr : objects[at.front()])
            {
                GameObject& gameObject = transform->GetGameObject();
                if (reference.component.empty())
                    return gameObject.GetInstanceID();
                for (int c = 0; c < gameObject.GetComponentCount(); ++c)
                {
                    Component* component = gameObject.GetComponentPtrAtIndex(c);
                    auto* script = dynamic_cast<MonoBehaviour*>(component);
                    const std::string name = script != nullptr && script->GetScript() ? script->GetScript()->GetName()
                                                                                      : std::string(Object::ClassNameOfID(component->GetClassID()));
                    // A script field holds a behaviour through its managed instance; a behaviour
                    // still written from the node table has none, and the field would be stored
                    // null without a word.
                    if (name == reference.component && script != nullptr && IsMonoRuntimeInitialized() && script->GetInstance() == nullptr)
                    {
                        *why = "script '" + name + "' of object '" + reference.object +
                               "' takes no fields from the content file, so it cannot be referenced yet";
                        return 0;
                    }
                    if (name == reference.component && script != nullptr && IsMonoRuntimeInitialized() && !ScriptFieldCanHold(type, *script))
                    {
                        *why = "script '" + name + "' of object '" + reference.object + "' is no " + type;
                        return 0;
                    }
                    if (name == reference.component)
                        return component->GetInstanceID();
                }
                *why = "object '" + reference.object + "' has no component '" + reference.component + "'";
                return 0;
            }
            for (size_t i = 0; m_TakenFrom != nullptr && i < m_TakenFrom->size(); ++i)
                if (NodePath(*m_TakenFrom, i) == reference.object)
                    return kContentReferenceNone;
            *why = m_Content != nullptr ? ContentObjectMissing(*m_Content, reference.object) : "no object '" + reference.object + "' in the level";
            return 0;
        };
    }

    // An event field of the content (a mapping with its persistent calls) is stored with an empty
    // type name, as the data was written before its scripts' fields came by name: the player sets
    // the name again when the event loads, so it is not data. Reading the values into the managed
    // instance runs the event's load callback, which sets the full type name, so the stored name is
    // written back after the script's values.
    static bool BlankEventTypeNames(MonoBehaviour& behaviour, const ContentComponent& content, std::string* error)
    {
        for (size_t k = 0; content.fields.kind == ContentNode::kMap && k < content.fields.keys.size(); ++k)
            if (content.fields.items[k].Get("m_PersistentCalls") != nullptr &&
                !SetContentScriptHeldString(behaviour, content.fields.keys[k], "m_TypeName", ""))
            {
                SetError(error, content.fields.keyMarks[k].Text() + ": field '" + content.fields.keys[k] + "' of script " + content.script +
                                    ": not an event whose type name can be stored");
                return false;
            }
        return true;
    }

    // Terrain data of the node's own, one round hill on a flat ground (the heights 0 at the edges,
    // 1 at the centre, a cosine bump between), and a terrain collider on it.
    void AddTerrain(GameObject& gameObject, const DemoTerrain* spec)
    {
        if (spec == nullptr || !IsClassRegistered(TerrainData::kClassID) || !IsClassRegistered(TerrainCollider::kClassID))
            return;
        auto* data = static_cast<TerrainData*>(Object::CreateObjectOfClass(TerrainData::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        data->Reset();
        data->SetName(spec->dataName);
        Heightmap& heightmap = data->GetHeightmap();
        heightmap.SetResolution(spec->resolution);
        heightmap.SetSize({spec->size[0], spec->size[1], spec->size[2]});
        const int side = heightmap.GetWidth();
        std::vector<float> heights(size_t(side) * size_t(side));
        for (int z = 0; z < side; ++z)
            for (int x = 0; x < side; ++x)
            {
                const float dx = 2.0f * float(x) / float(side - 1) - 1.0f;
                const float dz = 2.0f * float(z) / float(side - 1) - 1.0f;
                const float r = std::min(1.0f, std::sqrt(dx * dx + dz * dz));
                heights[size_t(z) * size_t(side) + size_t(x)] = 0.5f + 0.5f * std::cos(r * 3.14159265f);
            }
        heightmap.SetHeights(0, 0, side, side, heights.data(), false);
        AddDemoTerrainLayer(*data, m_Textures != nullptr ? m_Textures->Find(kDemoTerrainLayerTexture) : nullptr);
        const size_t plantsFrom = m_TerrainAssets.size();
        AddDemoHillPlants(*data, m_Shaders != nullptr ? m_Shaders->Find("Nature/Soft Occlusion") : nullptr, m_TerrainAssets);
        for (size_t i = plantsFrom; i < m_TerrainAssets.size(); ++i)
            m_Made.Add(*m_TerrainAssets[i]);
        m_Made.Add(*data);
        m_TerrainData.push_back(data);
        AddStored<TerrainCollider>(gameObject)->SetTerrainData(PPtr<TerrainData>(data));
    }

    // The level's physic material of that recipe, made the first time a collider or a field
    // names it; null for an unknown name or when the class is not registered.
    PhysicMaterial* PhysicMaterialNamed(const char* name)
    {
        if (name == nullptr || !IsClassRegistered(PhysicMaterial::kClassID))
            return nullptr;
        for (PhysicMaterial* made : m_PhysicMaterials)
            if (made->GetName() == std::string(name))
                return made;
        for (const DemoPhysicMaterialRecipe& recipe : GetGamePhysicMaterials())
        {
            if (std::string(recipe.name) != name)
                continue;
            auto* material = static_cast<PhysicMaterial*>(Object::CreateObjectOfClass(PhysicMaterial::kClassID, 0, kMemBaseObject,
                                                                                      kCreateObjectDefault));
            material->Reset();
            material->SetName(recipe.name);
            material->SetDynamicFriction(recipe.dynamicFriction);
            material->SetStaticFriction(recipe.staticFriction);
            material->SetBounciness(recipe.bounciness);
            material->SetFrictionCombine(recipe.frictionCombine);
            m_Made.Add(*material);
            m_PhysicMaterials.push_back(material);
            return material;
        }
        return nullptr;
    }

    void AddPhysics2D(GameObject& gameObject, const DemoPhysics2D& physics)
    {
        if (!IsClassRegistered(Rigidbody2D::kClassID))
            return;
        if (physics.body)
            AddStored<Rigidbody2D>(gameObject);
        if (physics.collider == DemoPhysics2D::kSpritePolygon)
            AddStored<PolygonCollider2D>(gameObject);
        if (physics.hinge)
        {
            // Pinned to the world where the anchor stands now.
            HingeJoint2D* hinge = AddStored<HingeJoint2D>(gameObject);
            const Vector3f position = gameObject.GetComponent<Transform>()->GetPosition();
            hinge->SetAnchor({physics.hingeAnchor[0], physics.hingeAnchor[1]});
            hinge->SetConnectedAnchor({position.x + physics.hingeAnchor[0], position.y + physics.hingeAnchor[1]});
        }
    }

    // A polygon collider takes the outline of its game object's sprite, added after it.
    void FitPhysics2D(GameObject& gameObject)
    {
        if (IsClassRegistered(PolygonCollider2D::kClassID))
            if (PolygonCollider2D* polygon = gameObject.GetComponent<PolygonCollider2D>())
                polygon->ResetForOwner();
    }

    // The game object with its transform and, for a script class, its script behaviour (handed
    // back through `behaviour` when given).
    Transform* Add(const char* name, Transform* parent, const float position[3], const char* scriptClass,
                   const char* scriptAssembly, MonoBehaviour** behaviour = nullptr)
    {
        static const char* const kComponents[] = {"Transform", nullptr};
        GameObject& gameObject = CreateGameObject(name, kComponents);
        m_Made.Add(gameObject);
        m_GameObjects.push_back(&gameObject);
        Transform* transform = gameObject.GetComponent<Transform>();
        if (transform == nullptr)
            return nullptr;
        m_Made.Add(*transform);
        if (parent != nullptr)
            transform->SetParent(parent, 0);
        transform->SetLocalPosition(Vector3f{position[0], position[1], position[2]});
        MonoBehaviour* script = scriptClass != nullptr ? AddScript(gameObject, scriptClass, scriptAssembly) : nullptr;
        if (behaviour != nullptr && script != nullptr)
            *behaviour = script;
        return transform;
    }

    // A script behaviour of the class, stored with its script reference only: there is no
    // runtime to make its instance. Null while scripts are not written.
    MonoBehaviour* AddScript(GameObject& gameObject, const char* scriptClass, const char* scriptAssembly)
    {
        m_Scripted.insert(&gameObject);
        if (!m_Scripts.IsEnabled())
            return nullptr;
        auto* script = static_cast<MonoBehaviour*>(Object::CreateObjectOfClass(MonoBehaviour::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        script->Reset();
        script->SetScriptReference(m_Scripts.ScriptOfClass(scriptClass, scriptAssembly)->GetInstanceID());
        gameObject.AddComponentInternal(script);
        m_Made.Add(*script);
        return script;
    }

    MadeObjects& m_Made;
    ScriptAssets& m_Scripts;
    const MeshAssets* m_Meshes;
    const MaterialAssets* m_Materials;
    const ProceduralAssets* m_Procedural;
    const TextureAssets* m_Textures;
    const SpriteAssets* m_Sprites;
    Material* m_SpriteMaterial;
    Material* m_FontMaterial;
    Font* m_Font;
    const ClipAssets* m_Clips;
    const DemoSignAnimatorAssets* m_SignAnimator;
    const DemoAudioAssets* m_Audio;
    const PrefabAssets* m_Prefabs;
    const ShaderAssets* m_Shaders;
    // The code parts by name, each making its components on the game object; false with why it cannot.
    std::map<std::string, std::function<bool(GameObject& gameObject, std::string* error)>> m_CodeParts;
    std::vector<GameObject*> m_GameObjects;
    std::set<GameObject*> m_Scripted;
    std::map<const Component*, ScriptFieldData> m_ScriptFields;
    const ContentScene* m_Content = nullptr;
    const std::vector<DemoSceneNode>* m_TakenFrom = nullptr;
    std::vector<PhysicMaterial*> m_PhysicMaterials;
    std::vector<TerrainData*> m_TerrainData;
    std::vector<Object*> m_Avatars; // with the clips and controllers of their animators
    std::vector<Object*> m_TerrainAssets;
};


// The game's resource prefabs: objects built like scene nodes, kept in the first level's shared
// assets after every other asset (so no other asset's place moves) and listed in the resources
// under their paths in lower case. Loaded objects of a file are not part of any scene: they never
// wake.

class PrefabAssets
{
public:
    // Built once the other shared assets exist, whose materials and font they may name. A prefab
    // taken from a level (the rider, Level01's) has its scripts' fields from that level's content:
    // those of the content's objects that are prefab roots, by the same paths (a reference of them
    // to an object of the level outside the prefabs, as the rider's dust's observer, the main
    // camera, is stored as none); the other prefabs' content files (each read once) give theirs.
    bool Build(MadeObjects& made, ScriptAssets& scripts, const SharedAssets& assets, const std::string& folder, const ContentScene& levelContent,
               std::string* error)
    {
        m_Scene = std::make_unique<SceneBuilder>(made, scripts, &assets);
        std::vector<std::string> files;
        for (const DemoResourcePrefab& prefab : GetGameResourcePrefabs())
            if (prefab.content != nullptr && std::find(files.begin(), files.end(), prefab.content) == files.end())
                files.push_back(prefab.content);
        m_Content = ContentScene();
        if (!files.empty() && !ReadGameContentFiles(folder, files, m_Content, error))
            return false;
        for (const ContentObject& object : levelContent.objects)
            for (const DemoResourcePrefab& prefab : GetGameResourcePrefabs())
                if (object.name == prefab.node.name)
                    m_Content.objects.push_back(object);
        // Their objects are the prefabs' roots by name, whichever files name them.
        m_Content.prefab = true;
        // The builder's code makes the prefabs' objects, whatever the options: a `when:` is refused.
        if (!RefuseContentOptions(m_Content, error))
            return false;
        m_Scene->SetContent(&m_Content);
        m_Scene->SetTakenFrom(&GetGameLevelNodes());
        // One table of every prefab's nodes, each prefab's numbering moved to where its root
        // lands.
        std::vector<DemoSceneNode> nodes;
        m_Roots.clear();
        for (const DemoResourcePrefab& prefab : GetGameResourcePrefabs())
        {
            const int offset = int(nodes.size());
            m_Roots.push_back(size_t(offset));
            nodes.push_back(prefab.node);
            nodes.insert(nodes.end(), prefab.parts.begin(), prefab.parts.end());
            for (size_t i = size_t(offset); i < nodes.size(); ++i)
                RenumberDemoNode(nodes[i], [offset](int index) { return index + offset; });
        }
        if (!m_Scene->Build(nodes, 0, error))
            return false;
        // The scene variants' lightmaps, after the prefabs.
        if (IsClassRegistered(Texture2D::kClassID))
            for (int variant = 1; variant <= 4; ++variant)
            {
                Texture2D* lightmap = BuildDemoVariantLightmap(variant);
                made.Add(*lightmap);
                m_Lightmaps.push_back(lightmap);
            }
        return true;
    }
    void Collect(std::vector<Object*>& assets) const
    {
        if (!m_Scene)
            return;
        for (GameObject* gameObject : m_Scene->GetGameObjects())
        {
            assets.push_back(gameObject);
            for (int i = 0; i < gameObject->GetComponentCount(); ++i)
                assets.push_back(gameObject->GetComponentPtrAtIndex(i));
        }
        // The physic materials the prefabs' colliders and scripts name (the rider's), then the
        // scene variants' lightmaps.
        for (PhysicMaterial* material : m_Scene->GetPhysicMaterials())
            assets.push_back(material);
        assets.insert(assets.end(), m_Lightmaps.begin(), m_Lightmaps.end());
    }
    ScriptFieldData FieldsOf(const Object* object) const { return m_Scene ? m_Scene->FieldsOf(object) : ScriptFieldData(); }
    // A prefab's behaviour is given its managed instance when a level's content first holds it;
    // the prefabs are written after the levels, from that instance.
    bool GiveBehaviourInstance(MonoBehaviour& behaviour, std::string* why) const
    {
        return m_Scene ? m_Scene->GiveTableBehaviourInstance(behaviour, why) : (*why = "no prefabs are made", false);
    }
    bool Empty() const { return !m_Scene || m_Scene->GetGameObjects().empty(); }
    // The script of the prefab with that name, or null (also while the prefabs are being built).
    Object* FindBehaviour(const char* name) const
    {
        if (!m_Scene || name == nullptr)
            return nullptr;
        for (GameObject* gameObject : m_Scene->GetGameObjects())
            if (gameObject->GetName() == std::string(name))
                for (int i = 0; i < gameObject->GetComponentCount(); ++i)
                    if (gameObject->GetComponentPtrAtIndex(i)->IsDerivedFrom(MonoBehaviour::kClassID))
                        return gameObject->GetComponentPtrAtIndex(i);
        return nullptr;
    }
    void Configure(ResourceManager& resources) const
    {
        if (!m_Scene)
            return;
        const std::vector<DemoResourcePrefab>& prefabs = GetGameResourcePrefabs();
        const std::vector<GameObject*>& made = m_Scene->GetGameObjects();
        for (size_t i = 0; i < prefabs.size() && i < m_Roots.size() && m_Roots[i] < made.size(); ++i)
            resources.AddResource(ToLowerASCII(prefabs[i].path), made[m_Roots[i]]);
        for (Texture2D* lightmap : m_Lightmaps)
            resources.AddResource(ToLowerASCII(lightmap->GetName()), lightmap);
    }

private:
    std::unique_ptr<SceneBuilder> m_Scene;
    ContentScene m_Content;
    std::vector<Texture2D*> m_Lightmaps;
    // Where each prefab's root stands among the made game objects.
    std::vector<size_t> m_Roots;
};

void CollectPrefabs(const PrefabAssets& prefabs, std::vector<Object*>& assets)
{
    prefabs.Collect(assets);
}

Object* FindPrefabBehaviour(const PrefabAssets& prefabs, const char* name)
{
    return prefabs.FindBehaviour(name);
}

bool GivePrefabBehaviourInstance(const PrefabAssets& prefabs, MonoBehaviour& behaviour, std::string* why)
{
    return prefabs.GiveBehaviourInstance(behaviour, why);
}

// A manager with its defaults, not woken: waking would run its start-up work (the script host's
// manager would load assemblies).
Object* MakeManager(int classID)
{
    Object* manager = Object::CreateObjectOfClass(classID, 0, kMemBaseObject, kCreateObjectDefault);
    if (manager == nullptr)
        return nullptr;
    manager->Reset();
    manager->SetName(Object::ClassNameOfID(classID));
    return manager;
}

// The ride controls' buttons and axes, after the default axes: each a key and a pad button, or
// keys and a pad stick. The controls' full-throttle ("f") and mode-toggle ("tab") keys and the
// left shift they read directly need no axis.
void AddGameInputAxes(InputManager& input)
{
    static const InputAxisSpec kAxes[] = {
        {"Pedal", InputAxis::kKeyOrMouseButton, "space", "", "joystick button 0", "", 0, 1000, 1000, 0.001f, false, false},
        {"Restart", InputAxis::kKeyOrMouseButton, "r", "", "joystick button 3", "", 0, 1000, 1000, 0.001f, false, false},
        {"Mode", InputAxis::kKeyOrMouseButton, "m", "", "joystick button 2", "", 0, 1000, 1000, 0.001f, false, false},
        {"Lean", InputAxis::kKeyOrMouseButton, "right", "left", "d", "a", 0, 3, 3, 0.001f, true, false},
        {"Lean", InputAxis::kJoystickAxis, "", "", "", "", 0, 0, 1, 0.19f, false, false},
        {"Throttle", InputAxis::kKeyOrMouseButton, "up", "down", "w", "s", 0, 3, 3, 0.001f, true, false},
        {"Throttle", InputAxis::kJoystickAxis, "", "", "", "", 1, 0, 1, 0.19f, false, true},
    };
    input.AddAxes(kAxes, sizeof(kAxes) / sizeof(kAxes[0]));
}

void Configure(Object& manager, const DemoDataOptions& options, const ScriptAssets& scripts, const ShaderAssets& shaders,
               const MeshAssets& meshes, const LocalizationAssets* localization, const MaterialAssets* materials,
               const PrefabAssets* prefabs = nullptr)
{
    switch (manager.GetClassID())
    {
    case PlayerSettings::kClassID:
    {
        PlayerSettings& settings = static_cast<PlayerSettings&>(manager);
        settings.productName = options.productName;
        settings.companyName = options.companyName;
        settings.m_MobileRenderingPath = options.renderingPath;
        settings.iPhoneBundleIdentifier = options.bundleIdentifier;
        break;
    }
    case BuildSettings::kClassID:
    {
        BuildSettings& settings = static_cast<BuildSettings&>(manager);
        settings.levels = options.game ? GetGameLevelScenes() : GetDemoLevelScenes();
        // The demo's crate takes pointer messages; the game's scripts have no pointer handlers.
        settings.usesOnMouseEvents = !options.game;
        break;
    }
    case NetworkManager::kClassID:
        // The demo prints its connection lines (log level 1); the game keeps the default 0.
        if (!options.game)
            static_cast<NetworkManager&>(manager).SetDebugLevel(1);
        break;
    case PhysicsManager::kClassID:
        // The game's levels fall faster than the world's gravity.
        if (options.game)
            static_cast<PhysicsManager&>(manager).SetGravity({0.0f, -13.0f, 0.0f});
        break;
    case MonoManager::kClassID:
    {
        MonoManager& monoManager = static_cast<MonoManager&>(manager);
        monoManager.SetAssemblyNames(options.assemblyNames);
        for (MonoScript* script : scripts.Scripts())
            monoManager.GetScripts().insert(script->GetInstanceID());
        break;
    }
    case ScriptMapper::kClassID:
        shaders.Configure(static_cast<ScriptMapper&>(manager));
        break;
    case InputManager::kClassID:
        AddGameInputAxes(static_cast<InputManager&>(manager));
        break;
    case GraphicsSettings::kClassID:
        shaders.Configure(static_cast<GraphicsSettings&>(manager));
        break;
    case ResourceManager::kClassID:
        meshes.Configure(static_cast<ResourceManager&>(manager));
        if (localization != nullptr)
            localization->Configure(static_cast<ResourceManager&>(manager));
        if (materials != nullptr)
            materials->Configure(static_cast<ResourceManager&>(manager));
        if (prefabs != nullptr)
            prefabs->Configure(static_cast<ResourceManager&>(manager));
        break;
    default:
        break;
    }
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
        if (!ReadDemoFirstLevelContent(content, error))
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
        scene.SetDemoFirstLevelCodeParts(kDemoHill, kDemoDisc2D, "Sign", kDemoSignTint);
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
    // The demo's first level walks on a mesh over its ground strip.
    const DemoNavigation navigation = options.game ? DemoNavigation() : MakeDemoNavigation();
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
// A level file of the nodes, or of the content file of that name (in the demo's content folder)
// when one is given. With `content`, the nodes' scripts that file names take their fields from it;
// without nodes, the level is made whole from `content`.
bool WriteLevel(const std::string& path, const std::vector<DemoSceneNode>* nodes, const char* contentFile, const DemoDataOptions& options,
                MadeObjects& made, ScriptAssets& scripts, const SharedAssets* firstAssets, const ContentScene* content,
                std::string* error)
{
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
    else if (contentFile != nullptr)
    {
        ContentNode text;
        ContentScene wholeScene;
        if (!ReadContentFile(std::string(kDemoContentFolder) + "/" + contentFile, text, error) || !ReadContentScene(text, wholeScene, error) ||
            !ApplyContentOptionsToWholeScene(wholeScene, options, error) || !scene.BuildFromContent(wholeScene, options.extraIdleGameObjects, error))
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

const DemoCamera kDemoMainCamera = {kCameraClearSolidColor, false, 5.0f, 0.0f, ~((1u << kDemoTouchControlsLayer) | (1u << kDemoHudLayer)),
                                    {0.19f, 0.30f, 0.47f, 1.0f}};
const char* const kDemoToolkitAssembly = "WidgetToolkit.dll";
const float kDemoSignTint[4] = {1.0f, 0.5f, 0.0f, 1.0f};
const DemoTerrain kDemoHill = {"Hill", 65, {64.0f, 8.0f, 64.0f}};
// The disc hangs from the world on a hinge 0.9 above its centre, fitted to its sprite's outline.
const DemoPhysics2D kDemoDisc2D = {true, DemoPhysics2D::kSpritePolygon, true, {0.0f, 0.9f}};
const float kDemoAmbientLight[4] = {0.36f, 0.38f, 0.42f, 1.0f};

const std::vector<DemoCameraEffect>& GetDemoCameraEffects()
{
    // Their fields come from the first level's content file, by name.
    static const std::vector<DemoCameraEffect> effects = {
        {"TextureParamEffect", {"TextureParam.shader"}},
        {"SquaredParamEffect", {"SquaredParam.shader"}},
        {"TextureAndFloatEffect", {"TextureAndFloat.shader"}},
        {"PassThroughShaderEffect", {"PassThrough.shader"}},
        {"SwirlEffect", {"Swirl.shader"}},
        {"WhirlEffect", {"Whirl.shader"}},
        {"FrameAccumulationEffect", {"FrameAccumulation.shader"}},
        {"TapBlurEffect", {"TapBlur.shader"}},
        {"BlurOverlayEffect", {"BlurOverlayComposite.shader", "BlurOverlayBlur.shader", "BlurOverlayDownsample.shader"}},
        {"ColorCurvesEffect", {"ColorCurvesDepth.shader", "ColorCurvesSimple.shader", "ColorCurvesSelective.shader"}},
        DemoBloomCameraEffect(), DemoVignetteCameraEffect(), DemoDepthOfFieldCameraEffect(),
        {"AdaptiveLevelsEffect", {"AdaptiveLevelsMeasure.shader", "AdaptiveLevelsShrink.shader", "AdaptiveLevelsFollow.shader", "AdaptiveLevelsFinal.shader"}},
        {"FilmGrainEffect", {"FilmGrainPlain.shader", "FilmGrainColour.shader"}},
        {"DepthOcclusionEffect", {"DepthOcclusion.shader"}},
    };
    return effects;
}

const DemoCameraEffect* FindDemoCameraEffect(const std::string& scriptClass)
{
    for (const DemoCameraEffect& effect : GetDemoCameraEffects())
        if (scriptClass == effect.scriptClass)
            return &effect;
    return nullptr;
}

const std::vector<DemoMaterialRecipe>& GetDemoMaterialRecipes()
{
    static const std::vector<DemoMaterialRecipe> recipes = {
        {"Ground", "Diffuse", {1.0f, 1.0f, 1.0f, 1.0f}, "GroundChecker"},
        {"Rider Body", "Diffuse", {0.85f, 0.22f, 0.16f, 1.0f}, nullptr},
        {"Wheel", "Diffuse", {0.3f, 0.3f, 0.34f, 1.0f}, nullptr},
        // The HUD's widgets, through the toolkit's plain shader.
        {"HUD Atlas", "Toolkit/Unlit Transparent Colored", {1.0f, 1.0f, 1.0f, 1.0f}, "HudAtlas"},
        {"Echo Panel", "Game/EchoPanel", {1.0f, 1.0f, 1.0f, 1.0f}, "GroundChecker"},
    };
    return recipes;
}

const std::vector<DemoSpriteRecipe>& GetDemoSpriteRecipes()
{
    static const std::vector<DemoSpriteRecipe> recipes = {
        {"Sign", "Sign", float(kDemoSignSize)},
    };
    return recipes;
}

const std::vector<std::string>& GetDemoLevelScenes()
{
    static const std::vector<std::string> scenes = {"Assets/Scenes/DemoStart.scene", "Assets/Scenes/DemoFinish.scene"};
    return scenes;
}

const std::vector<DemoShaderFile>& GetDemoShaderFiles()
{
    static const std::vector<DemoShaderFile> files = {
        {"Builtin/Internal-ErrorShader.shader", 17},
        {"Builtin/BlitCopy.shader", 66},
        {"Builtin/Internal-Flare.shader", 102},
        {"Builtin/Internal-Halo.shader", 105},
        {"Builtin/Camera-DepthTexture.shader", 61},
        {"Builtin/Camera-DepthNormalTexture.shader", 62},
        {"Builtin/Shadow-ScreenBlur.shader", 60},
        {"Builtin/Shadow-ScreenBlurRotated.shader", 67},
        {"Builtin/Internal-PrePassLighting.shader", 63},
        {"Builtin/Internal-PrePassCollectShadows.shader", 64},
        {"Builtin/Internal-CombineDepthNormals.shader", 65},
        {"Builtin/Sprites-Default.shader", 10753},
        {"Builtin/Font.shader", 10101},
        {"Builtin/Internal-GUITexture.shader", 9002},
        {"Builtin/Internal-GUITextureClip.shader", 9000},
        {"Builtin/Internal-GUITextureClipText.shader", 9001},
        {"Builtin/Internal-GUITextureBlit.shader", 9003},
        // The terrain's splat passes, found by their shader names (not rows of the table).
        {"Builtin/TerrainSplat-FirstPass.shader", 10500},
        {"Builtin/TerrainSplat-AddPass.shader", 10501},
        {"Builtin/TerrainDetail-BillboardWaving.shader", 10502}, {"Builtin/TerrainDetail-Vertexlit.shader", 10503}, {"Builtin/TerrainDetail-Waving.shader", 10504},
        {"Builtin/TerrainTree-Billboard.shader", 10505}, {"Builtin/TerrainTree-SoftOcclusion.shader", 10506}, {"Builtin/TerrainTree-SoftOcclusionRendertex.shader", 10507},
        {"Builtin/Unlit-Texture.shader", 0},
        {"Builtin/Normal-Diffuse.shader", 0},
        {"Game/Rider.shader", 0},
        {"Game/Ground.shader", 0},
        {"Game/Billboard.shader", 0},
        {"Game/EchoPanel.shader", 0},
        {"WidgetToolkit/Unlit-Transparent-Colored.shader", 0},
        {"WidgetToolkit/Unlit-Transparent-Colored-1.shader", 0},
        {"WidgetToolkit/Unlit-Transparent-Colored-2.shader", 0},
        {"WidgetToolkit/Unlit-Transparent-Colored-3.shader", 0},
        {"WidgetToolkit/Unlit-Transparent-Colored-4.shader", 0},
        {"WidgetToolkit/Unlit-Transparent-Colored-SoftClip.shader", 0},
        {"Builtin/UI-Default.shader", 0},
    };
    return files;
}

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
} // namespace

bool WriteDemoDataFolder(const std::string& folder, const DemoDataOptions& options, std::string* error)
{
    MadeObjects made;
    ScriptAssets scripts(made, options);
    ShaderAssets shaders(made, options);
    if (!shaders.Load(error))
        return false;
    const MeshAssets meshes(made);
    const TextureAssets textures(made, options.game);
    const SpriteAssets sprites(made, textures);
    const MaterialAssets materials(made, shaders, textures, options.game);
    const BuiltinMaterial spriteMaterial(made, shaders, "Sprites-Default", "Sprites/Default", kSpritesDefaultMaterialLocalID);
    const BuiltinMaterial fontMaterial(made, shaders, "Font", "Text/Font", kFontFallbackMaterialLocalID);
    BuiltinFontAssets font;
    if (!font.Make(made, shaders, error))
        return false;
    const ProceduralAssets procedural(made, shaders);
    const ClipAssets clips(made, options.game);
    const DemoSignAnimatorAssets signAnimator = options.game ? DemoSignAnimatorAssets() : MakeDemoSignAnimatorAssets(error);
    if (!options.game && signAnimator.controller == nullptr && IsClassRegistered(Animator::kClassID))
        return false;
    for (Object* object : signAnimator.clips)
        made.Add(*object);
    if (signAnimator.controller)
        made.Add(*signAnimator.controller);
    const DemoAudioAssets audio(std::string(kFirstSharedAssets) + ".resS", options.game);
    const LocalizationAssets localization(made);
    PrefabAssets prefabs;
    std::vector<Object*> netGhost = options.game ? std::vector<Object*>() : MakeDemoNetGhostPrefab();
    for (Object* object : netGhost)
        made.Add(*object);
    const SharedAssets first = {&scripts, &shaders, &meshes, &textures, &sprites, &materials, &spriteMaterial, &font, &procedural, &clips,
                                &audio, &localization, &prefabs, &netGhost, &signAnimator};
    // The rider prefab is Level01's rider, its scripts' fields Level01's content's (the game's
    // tables are made only for the game's folder).
    ContentScene riderContent;
    if (options.game)
    {
        // The level tables (names, places and order of the levels' objects) are read from the
        // content folder the scenes' own reads take.
        if (!UseGameTableContentFolder(options.gameContentFolder, error))
            return false;
        const auto level01 = std::find_if(GetGameScenes().begin(), GetGameScenes().end(),
                                          [](const GameScene& scene) { return std::string(scene.name) == "Level01"; });
        if (level01 == GetGameScenes().end())
        {
            *error = "the game's build list has no Level01, whose rider the rider prefab is";
            return false;
        }
        if (!ReadGameSceneContent(options.gameContentFolder, *level01, riderContent, error) ||
            !prefabs.Build(made, scripts, first, options.gameContentFolder, riderContent, error))
            return false;
    }
    // The game's further scenes follow its main menu in play order, each a level file naming the
    // first level's assets, with no shared assets of its own; the five tutorial scenes are Level01
    // with their tutorial's objects. Their scripts are made first: every file maps the shared assets by their
    // place in the list, which must not grow after the first is written. A level row the rider
    // cannot ride fails the folder, naming the level and its segment.
    std::vector<const std::vector<DemoSceneNode>*> further = {&GetDemoSecondLevelNodes()};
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
        fromContent[i] = options.game && !GetGameScenes()[i + 1].content.empty();
        if (fromContent[i] && !ReadFurtherSceneContent(GetGameScenes()[i + 1], options, further[i], contents[i], texts, error))
            return false;
    }
    // The scripts of the further scenes first, in the order their objects are made.
    if (scripts.IsEnabled())
        for (size_t i = 0; i < further.size(); ++i)
            if (!AddFurtherSceneScripts(scripts, further[i], contents[i], fromContent[i], error))
                return false;
    if (!WriteMainData(JoinPath(folder, "mainData"), options, made, scripts, first, error))
        return false;
    for (size_t i = 0; i < further.size(); ++i)
        if (!WriteLevel(JoinPath(folder, FormatString("level%d", int(i))), further[i], options.game ? nullptr : "SecondLevel.yaml", options, made,
                        scripts, options.game ? &first : nullptr, fromContent[i] ? &contents[i] : nullptr, error) ||
            !WriteSharedAssets(JoinPath(folder, FormatString("sharedassets%d.assets", int(i) + 1)), made, SharedAssets(), error))
            return false;
    return WriteSharedAssets(JoinPath(folder, kFirstSharedAssets), made, first, error) &&
           audio.WriteResourceImage(JoinPath(folder, kFirstSharedAssets), error) &&
           WriteBuiltinResources(JoinPath(folder, kBuiltinResourcesDataFileName), shaders, spriteMaterial, fontMaterial, font, made,
                                 options, error) &&
           WriteBundleInfo(JoinPath(folder, "Info.json"), error);
}
