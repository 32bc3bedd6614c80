#pragma once
// The scene builder: a level's game objects with their engine components and scripts, from a node
// table or whole from a scene's content files (DemoSceneBuilder.cpp); the folder's write and the
// resource prefabs (DemoPrefabAssets.cpp) build with it. Internal to the builder's library.

#include "DemoData/ContentFields.h"
#include "DemoData/DemoDataWriter.h"
#include "SerializedWriter/SerializedFileWriter.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

class BuiltinFontAssets;
class ClipAssets;
class Component;
class DemoAudioAssets;
class Font;
class GameObject;
class MadeObjects;
class Material;
class MaterialAssets;
class MeshAssets;
class MonoBehaviour;
class PhysicMaterial;
class PrefabAssets;
class ProceduralAssets;
class ResourceManager;
class ScriptAssets;
class ShaderAssets;
class SpriteAssets;
class TerrainData;
class Texture2D;
class TextureAssets;
class Transform;
struct DemoSignAnimatorAssets;
struct SharedAssets;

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
    SceneBuilder(MadeObjects& made, ScriptAssets& scripts, const SharedAssets* assets = nullptr);

    bool Build(const std::vector<DemoSceneNode>& table, int idleGameObjects, std::string* error);

    // The fields a content mapping names set onto the object (a scene's or an asset's) through its
    // own transfer, its references resolved by `resolve` (none when null).
    static bool SetContentObjectFields(Object& object, const ContentNode& fields, const std::string& owner, std::string* error,
                                       const ContentReferenceResolver& resolve = nullptr);

    // A whole scene from its content: each object (in the order the files give, see
    // ContentObjectsInMakingOrder) a game object with a Transform under its parent's, given its
    // own stored fields, its engine components by class, each made fresh and given the file's
    // fields by name through the class's own transfer (a field left out keeps the class's
    // default), and its scripts, whose managed instances are all made before any fields are set
    // (a field may hold a later object's script); then the idle objects. A class the builder does
    // not know or a field the class does not store stops the build.
    bool BuildFromContent(const ContentScene& content, int idleGameObjects, std::string* error);

    // The assembly a content script names; null for the game's.
    static const char* ContentAssembly(const ContentComponent& component);

    // N idle game objects under one "Idle" object, a hundred to a row.
    void AddIdleGameObjects(int idleGameObjects);

    static bool ContentFault(std::string* error, const std::string& text);

    // A fresh component of the registered class of that name on the game object; null for a
    // name no registered component class has.
    Object* AddContentComponent(GameObject& gameObject, const std::string& className);


    // Gives a behaviour its content file gives no fields (StoreNodeScripts) the managed instance its
    // stored fields make, which it is then written from, so that a content field can hold it.
    bool GiveTableBehaviourInstance(MonoBehaviour& behaviour, std::string* why);

    // The level's content file, which gives the nodes' scripts their fields by name.
    void SetContent(const ContentScene* content) { m_Content = content; }
    // The code parts the demo's first level calls by name (`code: NAME`), each making its
    // components on its game object once the hierarchy stands, from the values its `fields` give:
    // the hill's terrain data and collider (`data`: the data's name in the demo's terrains file, in
    // `contentFolder`), the 2D disc's body, collider and hinge (`hinge`: the point it hangs from,
    // pinned where the disc stands) with its sprite (`sprite`, tinted `tint`), the collider then
    // fitted to the sprite's outline, and the spectator's human avatar from the finished figure,
    // with its animator. A part's fault names its place in the file.
    void SetDemoFirstLevelCodeParts(const std::string& contentFolder);
    // The level the built nodes were taken from (a prefab's): a content reference to one of its
    // objects the built table lacks is stored as none, as a prefab holds no reference into a scene.
    void SetTakenFrom(const std::vector<DemoSceneNode>* level) { m_TakenFrom = level; }

    const std::vector<GameObject*>& GetGameObjects() const { return m_GameObjects; }
    // Whether the game object was given a script (written or not: scripts are left out while they
    // are not written).
    bool HasScript(GameObject& gameObject) const;
    const std::vector<PhysicMaterial*>& GetPhysicMaterials() const { return m_PhysicMaterials; }
    // The stored script fields of a component (none for other objects).
    ScriptFieldData FieldsOf(const Object* object) const;

    // Each game object, then its components, under consecutive local IDs from `firstLocalID`.
    void AddTo(SerializedFileWriter& writer, int32_t firstLocalID) const;

private:
    // Stored with their settings only, like the script behaviours: nothing simulates while the
    // data is written.
    template<class T>
    T* AddStored(GameObject& gameObject);

    // A mesh filter naming the mesh and a mesh renderer with one material slot, holding the
    // material when there is one, lit by the scene's lightmap of that index (-1: none).
    void AddMesh(GameObject& gameObject, const char* meshName, const char* materialName, bool skinned, int lightmapIndex);

    // An animator using a human avatar built from the hierarchy under the game object (its
    // objects named after human bones), playing the cheer made for it, stored with the scene, the
    // hierarchy optimised.
    bool AddHumanoidAnimator(GameObject& gameObject, const std::string& contentFolder, std::string* error);

    // The demo material or the procedural material of that name, or null.
    Material* FindMaterial(const char* name) const;

    // A sprite renderer drawing the sprite tinted, with the built-in sprite material.
    // False when the sprites are there but none has that name.
    bool AddSprite(GameObject& gameObject, const char* spriteName, const float color[4]);

    // The skinned mesh renderer's bones: the named nodes' transforms in order.
    static void StoreBones(GameObject& gameObject, const std::vector<int>& bones, const std::vector<Transform*>& transforms);

    // The content objects of the table's nodes made from content (fromContent), as those the file
    // makes. False naming a node whose path the content files do not give, or one the table's code
    // also gives a component (it would stand beside the files' own, as a second of its class).
    bool FindContentNodesObjects(const std::vector<DemoSceneNode>& nodes, std::vector<const ContentObject*>& madeBy, std::string* error) const;

    // What of its own a node of the table's code makes beside its object (a component or a
    // script), or null when it makes none.
    static const char* CodeComponentOf(const DemoSceneNode& node);

    // A made object's own fields and its components in the file's order: its scripts (added to
    // `scripts`, which take their fields with the nodes' scripts) and its engine classes, made fresh
    // (added to `made`, which take theirs once the hierarchy stands); its transform is the one
    // every object has.
    bool AddContentComponents(GameObject& gameObject, const ContentObject& object, size_t node, std::vector<NodeScript>& scripts,
                              std::vector<std::pair<Object*, const ContentComponent*>>& made, std::string* error);

    // Whether the content file names only objects of the level's nodes and, on each, only scripts
    // of its node's classes (its own and its further ones) and its transform, which the build
    // takes from the file; an object the file makes (madeBy) has what the file gives it.
    bool CheckContentNamesTheNodes(const std::vector<DemoSceneNode>& nodes, const std::vector<const ContentObject*>& madeBy, std::string* error) const;

    // The engine components' fields the content file gives a node's object (its `class: Transform`
    // component: its place, turn and scale; its camera's, ...), set over the node table's through
    // each class's own transfer once the hierarchy stands; the fields the file leaves out keep the
    // table's. A class the node's object does not have stops the build.
    bool StoreContentEngineComponents(const std::vector<DemoSceneNode>& nodes, const std::vector<Transform*>& transforms,
                                      const ContentReferenceResolver& resolve, std::string* error);

    // The content file's script of that class on the node's object, or null.
    const ContentComponent* ContentScriptOf(const std::vector<DemoSceneNode>& nodes, size_t index, const char* scriptClass) const;

    // Each node's behaviours (its own script's and its further ones) get their stored fields: a
    // script the level's content file gives takes them by name from there, laid out by the running
    // script runtime; one the file does not give stores none (a script without stored fields), and
    // a content field may still hold it (GiveTableBehaviourInstance). Without a runtime (a test
    // writing the data without scripts' code) a content script is stored with its script
    // reference alone, as every behaviour is then. Every content script's managed instance is made
    // before any fields are set, so a field may hold a later node's script.
    bool StoreNodeScripts(const std::vector<DemoSceneNode>& nodes, const std::vector<NodeScript>& scripts, const ContentReferenceResolver& resolve,
                          std::string* error);

    // The level's asset of that name a reference of stored type `type` ("PPtr<AudioClip>") names, or
    // null: a sound clip, an animation clip, a material (the demo's, a procedural one or a built-in
    // one), a sprite, the sign's animator controller, a mesh, a shader, a texture, the built-in font,
    // a terrain's data or a physic material of the game's (made the first time it is named).
    // A script's field names its type "PPtr<$AudioClip>", an engine class's "PPtr<AudioClip>".
    const Object* FindContentAsset(const std::string& name, const std::string& stored);

    // The content's references among the level's nodes.
    ContentReferenceResolver ContentResolver(const std::vector<DemoSceneNode>& nodes, const std::vector<Transform*>& transforms);

    // The content's references among the level's objects, `objects[i]` the transform of each
    // object `paths` gives by path: {object: PATH} is the game object at that path (a path that
    // several objects share names none: the reference cannot say which), or with `component:` its
    // component of that class or its script of that name; {asset: NAME} the level's asset of that
    // name and of the field's type; {prefab: NAME} the behaviour of the resource prefab of that
    // name. `objects` and `content` (which words the faults) outlive the resolver.
    ContentReferenceResolver ContentResolver(ContentPathIndex paths, const std::vector<Transform*>& objects, const ContentScene& content);

    // An event field of the content (a mapping with its persistent calls) is stored with an empty
    // type name, as the data was written before its scripts' fields came by name: the player sets
    // the name again when the event loads, so it is not data. Reading the values into the managed
    // instance runs the event's load callback, which sets the full type name, so the stored name is
    // written back after the script's values.
    static bool BlankEventTypeNames(MonoBehaviour& behaviour, const ContentComponent& content, std::string* error);

    // Terrain data of the node's own, as the demo's terrains file gives the asset `dataName`, and a
    // terrain collider on it; false with the file's place for a fault in its content.
    bool AddTerrain(GameObject& gameObject, const std::string& contentFolder, const std::string& dataName, std::string* error);

    // The level's physic material of that recipe, made the first time a collider or a field
    // names it; null for an unknown name or when the class is not registered.
    PhysicMaterial* PhysicMaterialNamed(const char* name);

    void AddPhysics2D(GameObject& gameObject, const float hingeAnchor[2]);

    // A polygon collider takes the outline of its game object's sprite, added after it.
    void FitPhysics2D(GameObject& gameObject);

    // The game object with its transform and, for a script class, its script behaviour (handed
    // back through `behaviour` when given).
    Transform* Add(const char* name, Transform* parent, const float position[3], const char* scriptClass,
                   const char* scriptAssembly, MonoBehaviour** behaviour = nullptr);

    // A script behaviour of the class, stored with its script reference only: there is no
    // runtime to make its instance. Null while scripts are not written.
    MonoBehaviour* AddScript(GameObject& gameObject, const char* scriptClass, const char* scriptAssembly);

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
    std::map<std::string, std::function<bool(GameObject& gameObject, const ContentComponent& part, std::string* error)>> m_CodeParts;
    // False with "file:line:col: code part 'NAME': TEXT" at the part's place.
    static bool CodePartFault(const ContentComponent& part, const std::string& text, std::string* error);
    std::vector<GameObject*> m_GameObjects;
    std::set<GameObject*> m_Scripted;
    std::map<const Component*, ScriptFieldData> m_ScriptFields;
    const ContentScene* m_Content = nullptr;
    const std::vector<DemoSceneNode>* m_TakenFrom = nullptr;
    std::vector<PhysicMaterial*> m_PhysicMaterials;
    // The game's physic materials' file, and the fault of the last asset its file could not make.
    const std::vector<ContentAsset>* m_PhysicMaterialContent = nullptr;
    std::string m_AssetFault;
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
               std::string* error);
    void Collect(std::vector<Object*>& assets) const;
    ScriptFieldData FieldsOf(const Object* object) const;
    // A prefab's behaviour is given its managed instance when a level's content first holds it;
    // the prefabs are written after the levels, from that instance.
    bool GiveBehaviourInstance(MonoBehaviour& behaviour, std::string* why) const;
    bool Empty() const;
    // The script of the prefab with that name, or null (also while the prefabs are being built).
    Object* FindBehaviour(const char* name) const;
    void Configure(ResourceManager& resources) const;

private:
    std::unique_ptr<SceneBuilder> m_Scene;
    ContentScene m_Content;
    std::vector<Texture2D*> m_Lightmaps;
    // Where each prefab's root stands among the made game objects.
    std::vector<size_t> m_Roots;
};
