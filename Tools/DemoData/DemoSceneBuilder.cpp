/*
 * Makes a level's game objects and components, either from a node table that content files may add
 * to (Build) or from a content scene alone (BuildFromContent), and hands them to a file writer
 * (AddTo). Both builds go in passes: the hierarchy, then parents that came late, then engine
 * components' fields, then scripts' fields, because a field may refer to an object made later.
 * Content references become instance IDs through the function that ContentResolver returns. New
 * objects are registered with m_Made, and the member lists keep the order in which AddTo numbers
 * them.
 */
#include "DemoData/DemoSceneBuilder.h"
#include "DemoData/ContentScripts.h"
#include "DemoData/DemoAnimator.h"
#include "DemoData/DemoAssets.h"
#include "DemoData/DemoAudio.h"
#include "DemoData/DemoNodeTables.h"
#include "DemoData/DemoSpectator.h"
#include "DemoData/DemoTerrain.h"

#include "Animation/AnimationClip.h"
#include "Animator/Animator.h"
#include "Animator/AnimatorController.h"
#include "Animator/Avatar.h"
#include "Animator/AvatarBuilder.h"
#include "Mono/MonoBehaviour.h"
#include "Mono/MonoRuntime.h"
#include "Mono/MonoScript.h"
#include "ObjectModel/ClassRegistry.h"
#include "Physics2D/Joints2D.h"
#include "Physics2D/PolygonCollider2D.h"
#include "Renderers/MeshFilter.h"
#include "Renderers/MeshRenderer.h"
#include "Renderers/SkinnedMeshRenderer.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/Transform.h"
#include "SerializedWriter/StoredValues.h"
#include "Shaders/Shader.h"
#include "Sound/AudioClip.h"
#include "Sprites/Sprite.h"
#include "Sprites/SpriteRenderer.h"
#include "Substance/ProceduralMaterial.h"
#include "Terrain/TerrainCollider.h"
#include "Terrain/TerrainData.h"
#include "Text/Font.h"
#include "Textures/Texture2D.h"
#include "Transfer/TypeTree/TypeTree.h"

#include <algorithm>
#include <cmath>
#include <map>

// Without assets each source pointer is null and the lookups then find nothing, so a builder can
// work with no shared assets. The sources are kept as pointers and must outlive the builder. The
// sprite material, font and font material are fetched once here, so they have to exist before the
// builder does.
SceneBuilder::SceneBuilder(MadeObjects& made, ScriptAssets& scripts, const SharedAssets* assets)
    : m_Made(made), m_Scripts(scripts), m_Meshes(assets ? assets->meshes : nullptr), m_Materials(assets ? assets->materials : nullptr),
      m_Procedural(assets ? assets->procedural : nullptr), m_Textures(assets ? assets->textures : nullptr),
      m_Sprites(assets ? assets->sprites : nullptr), m_SpriteMaterial(assets && assets->spriteMaterial ? assets->spriteMaterial->Get() : nullptr),
      m_FontMaterial(assets && assets->font ? assets->font->GetMaterial() : nullptr),
      m_Font(assets && assets->font ? assets->font->GetFont() : nullptr), m_Clips(assets ? assets->clips : nullptr),
      m_SignAnimator(assets ? assets->signAnimator : nullptr), m_Audio(assets ? assets->audio : nullptr),
      m_Prefabs(assets ? assets->prefabs : nullptr), m_Shaders(assets ? assets->shaders : nullptr), m_PhysicMaterialContent(assets ? assets->physicMaterials : nullptr)
{
}

// Joins the table's nodes with those the content files add, makes each node's object and
// components in one pass, and fills in what may point at other nodes in later passes. The lists
// nodes, madeBy, transforms and behaviours share one index, so each pass must push exactly one
// entry per node. A false return leaves the objects made so far in m_Made and m_GameObjects.
bool SceneBuilder::Build(const std::vector<DemoSceneNode>& table, int idleGameObjects, std::string* error)
{
    if (!IsClassRegistered(GameObject::kClassID) || !IsClassRegistered(Transform::kClassID))
    {
        SetError(error, "the GameObject and Transform classes are not registered");
        return false;
    }
    // The objects the content files make, each a node of its own whose components are the
    // files', after the table's nodes; the table's nodes of a section take theirs from the files.
    std::vector<DemoSceneNode> nodes;
    // Parallel to nodes: the content object a node is made from, or null for a node whose
    // components come from the table.
    std::vector<const ContentObject*> madeBy;
    // The order matters: FindContentNodesObjects fills the gaps in madeBy that
    // CheckContentNamesTheNodes then reads. Both dereference m_Content, hence the null test before
    // them.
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
        // transforms holds the nodes made so far, so its size is the index of the current one. For
        // node 3, a parent of 1 is ready, a parent of 5 is noted as the pair (3, 5), and a parent
        // of -1 means a root.
        const bool earlier = node.parent >= 0 && size_t(node.parent) < transforms.size();
        Transform* parent = earlier ? transforms[size_t(node.parent)] : nullptr;
        if (node.parent >= 0 && !earlier)
            laterParents.emplace_back(transforms.size(), size_t(node.parent));
        // The slot is pushed first because Add writes the script through its address. It stays
        // null when the node has no script or scripts are not enabled.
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
                    // This node's transform is already in the list, so its index is the size less
                    // one.
                    moreScripts.push_back({script, transforms.size() - 1, more.scriptClass, more.scriptAssembly});
                }
        if (Transform* transform = transforms.back())
        {
            GameObject& gameObject = transform->GetGameObject();
            gameObject.SetLayer(node.layer);
            gameObject.SetTag(node.tag);
            transform->SetLocalEulerAngles({node.rotation[0], node.rotation[1], node.rotation[2]});
            transform->SetLocalScale({node.scale[0], node.scale[1], node.scale[2]});
            // The order of these calls is the order of the components on the object, and so of
            // their local IDs in AddTo: Transform, the node's script, its further scripts, the
            // mesh components, then what the content file adds.
            AddMesh(gameObject, node.mesh, node.material, !node.bones.empty(), node.lightmapIndex);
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
    // This pass finds a component by its class name on the object, and it is the one that fills
    // the Transform, which is not among madeComponents. The loop after it writes through the
    // pointers kept when the components were made. Both need the resolver, so neither can run
    // before all transforms exist.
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
    // Entries with a null behaviour are left out, so StoreNodeScripts can dereference each one it
    // is given.
    for (size_t i = 0; i < nodes.size(); ++i)
        if (behaviours[i] != nullptr)
            scripts.push_back({behaviours[i], i, nodes[i].scriptClass, nodes[i].scriptAssembly});
    // The two lists go to StoreNodeScripts in one call, since it makes the instances of the
    // content's scripts before it stores fields that may refer to them.
    scripts.insert(scripts.end(), moreScripts.begin(), moreScripts.end());
    if (!StoreNodeScripts(nodes, scripts, resolve, error))
        return false;
    // Made last, so that their number does not shift the indexes or local IDs of the level's own
    // objects.
    AddIdleGameObjects(idleGameObjects);
    return true;
}

// Makes the level from the content scene alone. Each component entry goes one of three ways: a
// code part is queued, a script is added now and filled last, and an engine component is added now
// and filled once the hierarchy stands. The queues point into the content, which must therefore
// stay unchanged during the build. As in Build, a false return leaves the objects already made
// registered.
bool SceneBuilder::BuildFromContent(const ContentScene& content, int idleGameObjects, std::string* error)
{
    if (!IsClassRegistered(GameObject::kClassID) || !IsClassRegistered(Transform::kClassID))
        return ContentFault(error, "the GameObject and Transform classes are not registered");
    // Finds a parent by its path while the hierarchy is being made.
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
        // The end iterator stands for two cases: an empty parent path, which is a root, and a
        // parent not made yet. The test on placed.parent further down tells them apart.
        const auto parent = placed.parent.empty() ? made.end() : made.find(placed.parent);
        Transform* transform = Add(object.name.c_str(), parent == made.end() ? nullptr : parent->second, origin, nullptr, nullptr);
        if (transform == nullptr)
            return ContentFault(error, object.mark.Text() + ": the GameObject and Transform classes are not registered");
        if (!placed.parent.empty() && parent == made.end())
            laterParents.emplace_back(transform, placed.parent);
        // An object with a path already used replaces the earlier one here, so later children go
        // under the newest. The index in paths keeps both, which lets the resolver refuse such a
        // path.
        made[placed.path] = transform;
        // The size before the push is the index this transform is about to take in objects.
        paths.Add(placed.path, objects.size());
        objects.push_back(transform);
        GameObject& gameObject = transform->GetGameObject();
        // The object's own fields are stored at once and without a resolver, since that needs the
        // finished hierarchy.
        if (!SetContentObjectFields(gameObject, object.fields, "game object " + object.name, error))
            return false;
        for (const ContentComponent& component : object.components)
        {
            if (!component.code.empty())
            {
                // An unknown part is refused here, so the later at() on m_CodeParts finds its
                // entry.
                if (m_CodeParts.count(component.code) == 0)
                    return ContentFault(error, component.mark.Text() + ": the builder has no code part '" + component.code + "' for this scene");
                // Its components follow the object's others, so it is given last.
                if (&component != &object.components.back())
                    return ContentFault(error, component.mark.Text() + ": code part '" + component.code +
                                                   "' comes last among its object's components (it makes them after the others)");
                // Only noted for now: a part reads the object's place, which is not known until
                // the Transform's fields are stored.
                codeParts.emplace_back(&gameObject, &component);
                continue;
            }
            if (!component.script.empty())
            {
                // With scripts not enabled AddScript returns null, and the component is dropped
                // without a fault.
                if (MonoBehaviour* script = AddScript(gameObject, component.script.c_str(), ContentAssembly(component)))
                    scripts.emplace_back(script, &component);
                continue;
            }
            // Add has already made the Transform, so its entry fills that one; creating another
            // would give the object two.
            Object* added = component.className == "Transform" ? transform : AddContentComponent(gameObject, component.className);
            // The builder registers every engine class and starts the script runtime; a
            // test writing the data with some classes only (and no runtime) gets the
            // components of those, as the node table's levels do.
            if (added == nullptr && !IsMonoRuntimeInitialized())
                continue;
            if (added == nullptr)
                return ContentFault(error, component.mark.Text() + ": no engine class '" + component.className + "' is registered");
            // The Transform is queued along with the others, so the objects get their places in
            // the engine pass.
            engines.emplace_back(added, &component);
        }
    }
    // The objects made before their parents move under them now, in making order, keeping
    // their local places.
    for (const auto& [child, parent] : laterParents)
        child->SetParent(made.at(parent), 0);
    // The index is moved away here, so nothing below may use paths. The resolver keeps references
    // to objects and content, and objects must not change while it is in use.
    const ContentReferenceResolver resolve = ContentResolver(std::move(paths), objects, content);
    for (const auto& [engine, component] : engines)
        if (!SetContentObjectFields(*engine, component->fields, component->className, error, resolve))
            return false;
    // The code parts, once every object stands at its place: before the scripts' fields,
    // which may name what they make (a terrain's data). A part's fault (a hierarchy the avatar
    // builder refuses) names the part's place.
    for (const auto& [gameObject, component] : codeParts)
        if (!m_CodeParts.at(component->code)(*gameObject, *component, error))
            return false;
    // Without a runtime (a test writing the data without scripts' code) a script is stored
    // with its script reference alone.
    if (IsMonoRuntimeInitialized())
    {
        // Two loops rather than one: the resolver refuses a reference to a behaviour that has no
        // managed instance, so each script gets its instance before the first field is stored.
        // With scripts A and B pointing at each other, a single loop would fail on A's field.
        for (const auto& [behaviour, component] : scripts)
            if (!MakeContentScriptInstance(*behaviour, *m_Scripts.ScriptOfClass(component->script, ContentAssembly(*component)), *component, error))
                return false;
        for (const auto& [behaviour, component] : scripts)
            if (!SetContentScriptFields(*behaviour, *m_Scripts.ScriptOfClass(component->script, ContentAssembly(*component)), *component,
                                        resolve, error) ||
                !BlankEventTypeNames(*behaviour, *component, error))
                return false;
    }
    // As in Build, the idle objects follow the level's own.
    AddIdleGameObjects(idleGameObjects);
    return true;
}

// Null stands for an entry that names no assembly. The pointer is into the component's own string,
// so it is good only as long as the component is.
const char* SceneBuilder::ContentAssembly(const ContentComponent& component)
{
    return component.assembly.empty() ? nullptr : component.assembly.c_str();
}

// Adds one root named "Idle" with the given number of children, so 250 asks for 251 game objects.
// Zero or less adds none, not even the root.
void SceneBuilder::AddIdleGameObjects(int idleGameObjects)
{
    if (idleGameObjects <= 0)
        return;
    const float origin[3] = {0.0f, 0.0f, 0.0f};
    Transform* idle = Add("Idle", nullptr, origin, nullptr, nullptr);
    for (int i = 0; i < idleGameObjects; ++i)
    {
        // Rows of 100 along x, each row one further along z: number 7 stands at (7, 0, 0) and
        // number 250 at (50, 0, 2). Both operands of the division are integers, which gives whole
        // rows.
        const float position[3] = {float(i % 100), 0.0f, float(i / 100)};
        Add(("Idle " + std::to_string(i)).c_str(), idle, position, nullptr, nullptr);
    }
}

// Returns false so that a caller can report and leave in one statement.
bool SceneBuilder::ContentFault(std::string* error, const std::string& text)
{
    SetError(error, text);
    return false;
}

// Makes a component from its class name. The result is null when the name is unknown, the class is
// not registered, or the class is no component; the callers decide whether that is a fault.
Object* SceneBuilder::AddContentComponent(GameObject& gameObject, const std::string& className)
{
    const int classID = Object::ClassIDOfName(className.c_str());
    Object* object = classID > 0 && IsClassRegistered(classID) ? Object::CreateObjectOfClass(classID, 0, kMemBaseObject, kCreateObjectDefault) : nullptr;
    // A name such as a material's class can be created but not attached. The object is deleted
    // while nothing else refers to it, before it reaches the game object or m_Made.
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

// Reads the object's present values with their type tree, lays the content's fields over them and
// stores the result, so the object itself needs no setter for a field. Nothing is stored when a
// field is refused. ApplyContentFields words its own faults; the reasons from the reading and the
// storing get the place and the owner's name here.
bool SceneBuilder::SetContentObjectFields(Object& object, const ContentNode& fields, const std::string& owner, std::string* error,
                                          const ContentReferenceResolver& resolve)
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

// Gives a behaviour from the node table a managed instance, made from its stored bytes, so that a
// script field can hold it. The caller must pass a place for the reason, which is written without
// a null test.
bool SceneBuilder::GiveTableBehaviourInstance(MonoBehaviour& behaviour, std::string* why)
{
    const auto fields = m_ScriptFields.find(&behaviour);
    // The comma sets the reason first and then yields false.
    if (fields == m_ScriptFields.end())
        return *why = "it has no stored fields to make its instance from", false;
    if (!MakeScriptInstanceFromBytes(behaviour, fields->second.MemoryBytes(), why))
        return false;
    // Dropped only after success, so a failed try leaves the fields in place. From here on
    // FieldsOf and AddTo give empty field data for this behaviour.
    m_ScriptFields.erase(fields);
    return true;
}

// Fills the table of code parts that BuildFromContent looks up by name, so it has to be called
// before that build; a scene with code parts is refused otherwise. It replaces any earlier table.
// The functions hold this builder's address, so the builder must stay where it is while they can
// be called, whereas the folder's name is copied into them.
void SceneBuilder::SetDemoFirstLevelCodeParts(const std::string& contentFolder)
{
    m_CodeParts = {{"Hill Terrain",
                    [this, contentFolder](GameObject& gameObject, const ContentComponent& part, std::string* error) {
                        // `data`: the terrain data's name in the terrains file.
                        const ContentNode* data = part.fields.Get("data");
                        if (!CheckContentKeys(part.fields, {"data"}, "code part '" + part.code + "'", error))
                            return false;
                        // Get may find no entry, and a map or list has no single text to use as a
                        // name, so both are refused.
                        if (data == nullptr || data->kind != ContentNode::kScalar)
                            return CodePartFault(part, "gives the terrain data's name in the terrains file as `data: NAME`", error);
                        std::string fault;
                        // CodePartFault returns false, so the right side both reports the fault
                        // and supplies the result.
                        return AddTerrain(gameObject, contentFolder, data->text, &fault) || CodePartFault(part, fault, error);
                    }},
                   {"Disc 2D",
                    [this](GameObject& gameObject, const ContentComponent& part, std::string* error) {
                        // `sprite`: the demo sprite it shows, `tint` its colour, `hinge` the point
                        // of the object (local, unscaled) it hangs from.
                        const std::string what = "code part '" + part.code + "'";
                        const ContentNode* sprite = part.fields.Get("sprite");
                        float tint[4] = {}, hinge[2] = {};
                        if (!CheckContentKeys(part.fields, {"sprite", "tint", "hinge"}, what, error) ||
                            !ReadContentFloats(part.fields.Get("tint"), part.mark, "the tint of " + what, tint, 4, error) ||
                            !ReadContentFloats(part.fields.Get("hinge"), part.mark, "the hinge of " + what, hinge, 2, error))
                            return false;
                        if (sprite == nullptr || sprite->kind != ContentNode::kScalar)
                            return CodePartFault(part, "gives the sprite it shows as `sprite: NAME`", error);
                        // The collider is made before the sprite, which fixes the order of the
                        // components. It is reset for its owner afterwards by FitPhysics2D, when
                        // the sprite renderer is on the object, so the three calls must keep this
                        // order.
                        AddPhysics2D(gameObject, hinge);
                        // AddSprite also returns true when it has no sprites or no renderer class
                        // to work with, so this fault means just that the name is not among the
                        // sprites.
                        if (!AddSprite(gameObject, sprite->text.c_str(), tint))
                            return SetError(error, sprite->mark.Text() + ": " + what + " shows no sprite '" + sprite->text + "' among the folder's"), false;
                        FitPhysics2D(gameObject);
                        return true;
                    }},
                   {kDemoSpectatorAvatarPart, [this, contentFolder](GameObject& gameObject, const ContentComponent& part, std::string* error) {
                        std::string fault;
                        // The empty list accepts no keys. The animator is not tried when a key is
                        // refused, as the check has then reported its own fault.
                        return CheckContentKeys(part.fields, {}, "code part '" + part.code + "'", error) &&
                               (AddHumanoidAnimator(gameObject, contentFolder, &fault) || CodePartFault(part, fault, error));
                    }}};
}

bool SceneBuilder::CodePartFault(const ContentComponent& part, const std::string& text, std::string* error)
{
    return ContentFault(error, part.mark.Text() + ": code part '" + part.code + "': " + text);
}

// True when a script was asked for on the object, even if scripts are not enabled and no behaviour
// was made, because AddScript notes the object first.
bool SceneBuilder::HasScript(GameObject& gameObject) const
{
    return m_Scripted.count(&gameObject) != 0;
}

// The cast gives null for an object that is no component, and no fields are stored under null, so
// such an object gets empty data like any component without an entry.
ScriptFieldData SceneBuilder::FieldsOf(const Object* object) const
{
    auto fields = m_ScriptFields.find(dynamic_cast<const Component*>(object));
    return fields == m_ScriptFields.end() ? ScriptFieldData() : fields->second;
}

// Numbers the objects one after another from firstLocalID. From 1, an object with a Transform and
// a MeshRenderer takes 1, 2 and 3, and the next object starts at 4. The IDs follow from the order
// of making, so adding a component early in a level shifts those after it.
void SceneBuilder::AddTo(SerializedFileWriter& writer, int32_t firstLocalID) const
{
    int32_t localID = firstLocalID;
    for (GameObject* gameObject : m_GameObjects)
    {
        writer.AddObject(gameObject, localID++);
        for (int i = 0; i < gameObject->GetComponentCount(); ++i)
        {
            Component* component = gameObject->GetComponentPtrAtIndex(i);
            auto fields = m_ScriptFields.find(component);
            // A component with no stored fields is written with empty field data.
            writer.AddObject(component, localID++, fields == m_ScriptFields.end() ? ScriptFieldData() : fields->second);
        }
    }
    // The assets made for this level come after all its game objects, in this fixed order of
    // lists.
    for (PhysicMaterial* material : m_PhysicMaterials)
        writer.AddObject(material, localID++);
    for (TerrainData* data : m_TerrainData)
        writer.AddObject(data, localID++);
    for (Object* avatar : m_Avatars)
        writer.AddObject(avatar, localID++);
    for (Object* object : m_TerrainAssets)
        writer.AddObject(object, localID++);
}

// Makes a component whose class is known when compiling, attaches it and registers it. Unlike
// AddContentComponent it does not ask whether the class is registered, so callers have to settle
// that first; the new object is used without a null test.
template<class T>
T* SceneBuilder::AddStored(GameObject& gameObject)
{
    T* component = static_cast<T*>(Object::CreateObjectOfClass(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    component->Reset();
    gameObject.AddComponentInternal(component);
    m_Made.Add(*component);
    return component;
}

// Gives the object what it needs to draw a mesh: one skinned renderer, or a filter and a renderer.
// A skinned node falls back to the second pair when the skinned class is not registered. A mesh
// that is not found adds nothing and is no fault. The bones are left to StoreBones, which needs
// the later nodes.
void SceneBuilder::AddMesh(GameObject& gameObject, const char* meshName, const char* materialName, bool skinned, int lightmapIndex)
{
    Mesh* mesh = m_Meshes ? m_Meshes->Find(meshName) : nullptr;
    if (mesh && skinned && IsClassRegistered(SkinnedMeshRenderer::kClassID))
    {
        SkinnedMeshRenderer* renderer = AddStored<SkinnedMeshRenderer>(gameObject);
        // The reset for the owner comes before the setters, so that it cannot undo what they set.
        renderer->ResetForOwner();
        renderer->SetMesh(PPtr<Mesh>(mesh));
        // Asked after SetMesh, so that the count is taken with the mesh in place; each weight is
        // then written as 0.
        for (int i = 0; i < renderer->GetBlendShapeCount(); ++i)
            renderer->SetBlendShapeWeight(i, 0.0f);
        // An unknown material name leaves the slot as the reset left it.
        if (Material* material = FindMaterial(materialName))
            renderer->SetMaterial(PPtr<Material>(material), 0);
        return;
    }
    if (!mesh || !IsClassRegistered(MeshFilter::kClassID) || !IsClassRegistered(MeshRenderer::kClassID))
        return;
    // The filter is added first and holds the mesh; the renderer holds the material and the
    // lightmap.
    AddStored<MeshFilter>(gameObject)->SetSharedMesh(PPtr<Mesh>(mesh));
    MeshRenderer* renderer = AddStored<MeshRenderer>(gameObject);
    renderer->ResetForOwner();
    if (Material* material = FindMaterial(materialName))
        renderer->SetMaterial(PPtr<Material>(material), 0);
    // A negative index means that the node has no lightmap. Otherwise the tiling of 1 by 1 with no
    // offset uses the whole of it.
    if (lightmapIndex >= 0)
    {
        renderer->SetLightmapIndex(lightmapIndex);
        renderer->SetLightmapTilingOffset(Vector4f{1.0f, 1.0f, 0.0f, 0.0f});
    }
}

// Builds an avatar from the object's hierarchy, then the cheer's clip and controller for that
// avatar, and adds an animator that uses them. When the Avatar or Animator class is not registered
// it adds nothing and reports success. The avatar is registered before the cheer is tried, so it
// is recorded even when that fails.
bool SceneBuilder::AddHumanoidAnimator(GameObject& gameObject, const std::string& contentFolder, std::string* error)
{
    if (!IsClassRegistered(Avatar::kClassID) || !IsClassRegistered(Animator::kClassID))
        return true;
    const HumanDescription description = DemoHumanDescriptionOf(gameObject);
    Avatar* avatar = MakeDemoHumanAvatar(gameObject, description, error);
    if (!avatar)
        return false;
    m_Made.Add(*avatar);
    m_Avatars.push_back(avatar);
    std::string reason;
    const DemoSpectatorCheer cheer = MakeDemoSpectatorCheer(*avatar, contentFolder, &reason);
    // The reason decides, not the controller: an empty reason with no controller is accepted, and
    // the animator then goes without one.
    if (!reason.empty())
        return SetError(error, reason), false;
    Animator* animator = AddStored<Animator>(gameObject);
    animator->SetAvatar(avatar);
    if (cheer.controller)
    {
        m_Made.Add(*cheer.clip), m_Made.Add(*cheer.controller);
        // The clip and controller share the avatars' list, so AddTo writes them right behind their
        // avatar.
        m_Avatars.insert(m_Avatars.end(), {cheer.clip, cheer.controller});
        animator->SetController(cheer.controller);
    }
    // Last, since the avatar and its description are taken from the hierarchy as it stood before
    // this call.
    OptimizeDemoSpectator(gameObject, description);
    return true;
}

// Looks in three places, the first match winning: the level's materials, the sprite material, then
// the procedural one. A level material with the same name as either of the others therefore hides
// it.
Material* SceneBuilder::FindMaterial(const char* name) const
{
    if (Material* material = m_Materials ? m_Materials->Find(name) : nullptr)
        return material;
    // The built-in sprite material ("Sprites-Default"), which sprites and particles draw with.
    if (m_SpriteMaterial != nullptr && name == std::string(m_SpriteMaterial->GetName()))
        return m_SpriteMaterial;
    return m_Procedural ? m_Procedural->Find(name) : nullptr;
}

// False means one thing, a name that is not among the sprites. With no sprites at all or no
// registered renderer class it adds nothing and returns true, so a build with few classes goes on.
bool SceneBuilder::AddSprite(GameObject& gameObject, const char* spriteName, const float color[4])
{
    if (m_Sprites == nullptr || !IsClassRegistered(SpriteRenderer::kClassID))
        return true;
    Sprite* sprite = m_Sprites->Find(spriteName);
    if (sprite == nullptr)
        return false;
    SpriteRenderer* renderer = AddStored<SpriteRenderer>(gameObject);
    renderer->ResetForOwner();
    // The slot must exist before a material is put into it.
    renderer->SetMaterialCount(1);
    renderer->SetMaterial(PPtr<Material>(m_SpriteMaterial), 0);
    renderer->SetSprite(PPtr<Sprite>(sprite));
    renderer->SetColor({color[0], color[1], color[2], color[3]});
    return true;
}

// Turns node indexes into the renderer's bone list. A negative or too large index becomes a null
// entry rather than being skipped, so the bones after it keep their places: {4, -1, 6} gives three
// entries with the middle one null.
void SceneBuilder::StoreBones(GameObject& gameObject, const std::vector<int>& bones, const std::vector<Transform*>& transforms)
{
    SkinnedMeshRenderer* renderer = gameObject.GetComponent<SkinnedMeshRenderer>();
    // AddMesh adds no skinned renderer when the mesh is not found or the class is not registered,
    // and the bones are then dropped.
    if (!renderer)
        return;
    SkinnedMeshRenderer::BoneArray list;
    for (int bone : bones)
        list.push_back(PPtr<Transform>(bone >= 0 && size_t(bone) < transforms.size() ? transforms[size_t(bone)] : nullptr));
    renderer->SetBones(list);
}

// Completes madeBy for the table's nodes that are marked as made from content, matching them by
// path. A path the files do not give is a fault, and so is a node to which the table also gives a
// script or a mesh, since its components are to come from one source.
bool SceneBuilder::FindContentNodesObjects(const std::vector<DemoSceneNode>& nodes, std::vector<const ContentObject*>& madeBy, std::string* error) const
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

// Names the first thing the table gives the node, for use in a fault's text, or returns null when
// it gives nothing. A node with both a script and a mesh yields "a script".
const char* SceneBuilder::CodeComponentOf(const DemoSceneNode& node)
{
    const struct
    {
        bool given;
        const char* what;
    } kGiven[] = {{node.scriptClass != nullptr || !node.moreScripts.empty(), "a script"},
                  {node.mesh != nullptr, "something drawn"}};
    for (const auto& given : kGiven)
        if (given.given)
            return given.what;
    return nullptr;
}

// Adds what the content file lists for one object. Scripts go to the caller's scripts list and
// engine components to made, both to be filled after the hierarchy stands; only the game object's
// own fields are stored here.
bool SceneBuilder::AddContentComponents(GameObject& gameObject, const ContentObject& object, size_t node, std::vector<NodeScript>& scripts,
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
                // The class and assembly are pointers into the content's strings, so the content
                // must not change until StoreNodeScripts is done with them.
                scripts.push_back({script, node, component.script.c_str(), assembly});
            }
            continue;
        }
        // Add made the Transform already, and StoreContentEngineComponents stores its fields.
        if (component.className == "Transform")
            continue;
        Object* added = AddContentComponent(gameObject, component.className);
        // As in a whole content scene: a test writing the data with some classes only (and no
        // script runtime) gets the components of those.
        if (added == nullptr && IsMonoRuntimeInitialized())
            return ContentFault(error, component.mark.Text() + ": no engine class '" + component.className + "' is registered");
        // A null gets this far only without a script runtime, and the component is then left out.
        if (added != nullptr)
            made.emplace_back(added, &component);
    }
    return true;
}

// Checks the other direction from FindContentNodesObjects: that the objects and components named
// in the content files exist in the level. It indexes the nodes by path and answers through two
// functions, one for an object's path and one for a component on it.
bool SceneBuilder::CheckContentNamesTheNodes(const std::vector<DemoSceneNode>& nodes, const std::vector<const ContentObject*>& madeBy, std::string* error) const
{
    ContentPathIndex paths;
    const std::vector<std::string> nodePaths = NodePaths(nodes);
    for (size_t i = 0; i < nodePaths.size(); ++i)
        paths.Add(nodePaths[i], i);
    const auto nodeAt = [&nodes, &paths](const std::string& path) -> const DemoSceneNode* {
        const std::vector<size_t>& at = paths.At(path);
        // Of several nodes with one path, the first in the table answers.
        return at.empty() ? nullptr : &nodes[at.front()];
    };
    return CheckContentNamesTheLevel(
        *m_Content, [&nodeAt](const std::string& path) { return nodeAt(path) != nullptr; },
        [&nodeAt, &nodes, &madeBy](const std::string& path, const ContentComponent& component) {
            const DemoSceneNode* node = nodeAt(path);
            // A code part runs in a scene made whole from content only.
            if (!component.code.empty())
                return false;
            // nodeAt points into the nodes list, so the difference from its start is the node's
            // index, the same as in madeBy. A node made from content has the components its file
            // lists, so there is nothing more to compare.
            if (node != nullptr && madeBy[size_t(node - nodes.data())] != nullptr)
                return true;
            // An engine component needs just the node here; StoreContentEngineComponents looks for
            // the component itself once the objects exist.
            if (node == nullptr || component.script.empty())
                return node != nullptr;
            // The script may be the node's own or one of its further ones, compared by class name.
            bool known = node->scriptClass != nullptr && component.script == node->scriptClass;
            for (const DemoMoreScript& more : node->moreScripts)
                known = known || component.script == more.scriptClass;
            return known;
        },
        error);
}

// Stores the content's fields for engine components that are already on the objects, whether the
// table or the content put them there. Nodes without a transform or without a content object are
// passed over, and with no content the loop does not start.
bool SceneBuilder::StoreContentEngineComponents(const std::vector<DemoSceneNode>& nodes, const std::vector<Transform*>& transforms,
                                                const ContentReferenceResolver& resolve, std::string* error)
{
    for (size_t i = 0; m_Content != nullptr && i < nodes.size(); ++i)
        if (const ContentObject* object = transforms[i] != nullptr ? m_Content->Find(NodePath(nodes, i)) : nullptr)
            for (const ContentComponent& component : object->components)
            {
                // Entries for scripts and code parts have no class name.
                if (component.className.empty())
                    continue;
                GameObject& gameObject = transforms[i]->GetGameObject();
                const int classID = Object::ClassIDOfName(component.className.c_str());
                Component* engine = nullptr;
                // Stops at the first component whose class is exactly the named one; a component
                // of a derived class does not count.
                for (int c = 0; engine == nullptr && c < gameObject.GetComponentCount(); ++c)
                    if (classID > 0 && gameObject.GetComponentPtrAtIndex(c)->GetClassID() == classID)
                        engine = gameObject.GetComponentPtrAtIndex(c);
                // The builder registers every engine class and starts the script runtime; a
                // test writing the data with some classes only (and no runtime) gets the
                // components of those, as BuildFromContent does.
                if (engine == nullptr && !IsMonoRuntimeInitialized())
                    continue;
                // With the runtime running, a missing component is a fault, as the file's fields
                // would otherwise be lost without notice.
                if (engine == nullptr)
                    return ContentFault(error, component.mark.Text() + ": object '" + NodePath(nodes, i) + "' in the level has no class '" +
                                                   component.className + "' written from its content file");
                if (engine != nullptr &&
                    !SetContentObjectFields(*engine, component.fields, component.className, error, resolve))
                    return false;
            }
    return true;
}

// Finds the content entry that gives fields to a node's script, or null when the fields are not
// taken from content. The match is by class name, and the first entry of that name is used.
const ContentComponent* SceneBuilder::ContentScriptOf(const std::vector<DemoSceneNode>& nodes, size_t index, const char* scriptClass) const
{
    const ContentObject* object = m_Content != nullptr && scriptClass != nullptr ? m_Content->Find(NodePath(nodes, index)) : nullptr;
    if (object != nullptr)
        for (const ContentComponent& component : object->components)
            if (component.script == scriptClass)
                return &component;
    return nullptr;
}

// Works in two passes, like the end of BuildFromContent: instances for the scripts with a content
// entry, then the fields. A script without an entry gets empty field data of its own, and one with
// an entry gets no fields when no runtime is running.
bool SceneBuilder::StoreNodeScripts(const std::vector<DemoSceneNode>& nodes, const std::vector<NodeScript>& scripts, const ContentReferenceResolver& resolve,
                                    std::string* error)
{
    const bool running = IsMonoRuntimeInitialized();
    // Without a runtime content is null for each script, so this pass does nothing.
    for (const NodeScript& script : scripts)
        if (const ContentComponent* content = running ? ContentScriptOf(nodes, script.node, script.scriptClass) : nullptr)
            if (!MakeContentScriptInstance(*script.behaviour, *m_Scripts.ScriptOfClass(script.scriptClass, script.scriptAssembly), *content, error))
                return false;
    for (const NodeScript& script : scripts)
    {
        const ContentComponent* content = ContentScriptOf(nodes, script.node, script.scriptClass);
        // The entry is made although it is empty, because GiveTableBehaviourInstance takes a
        // behaviour without one as a fault.
        if (content == nullptr)
            m_ScriptFields[script.behaviour] = ScriptFieldData();
        else if (running && (!SetContentScriptFields(*script.behaviour, *m_Scripts.ScriptOfClass(script.scriptClass, script.scriptAssembly), *content,
                                                     resolve, error) ||
                             !BlankEventTypeNames(*script.behaviour, *content, error)))
            return false;
    }
    return true;
}

// Finds an asset by name among those of the field's type, the type being written as in a type
// tree. Null means that the name is unknown, its source is absent, or the type is not handled
// here.
const Object* SceneBuilder::FindContentAsset(const std::string& name, const std::string& stored)
{
    // A script's field has a dollar sign in its type that an engine field lacks. Cutting the six
    // characters of the prefix turns "PPtr<$AudioClip>" into "PPtr<AudioClip>", so one comparison
    // serves both.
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
        // The sign's controller is the one controller a level can name.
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
    // Holds just what AddTerrain has made so far, which is why the code parts run before the
    // scripts' fields are stored.
    if (type == "PPtr<TerrainData>")
        for (TerrainData* data : m_TerrainData)
            if (data->GetName() == name)
                return data;
    // This lookup can make the material, and so add to the list that AddTo writes.
    if (type == "PPtr<PhysicMaterial>")
        return PhysicMaterialNamed(name.c_str());
    return nullptr;
}

// Indexes the table's nodes by path and leaves the rest to the other overload. The transforms must
// have the same indexes as the nodes, and must outlive the function returned.
ContentReferenceResolver SceneBuilder::ContentResolver(const std::vector<DemoSceneNode>& nodes, const std::vector<Transform*>& transforms)
{
    // Stands in when there is no content. It is static because the returned function keeps a
    // reference to it after this call has ended.
    static const ContentScene kLevel;
    ContentPathIndex paths;
    const std::vector<std::string> nodePaths = NodePaths(nodes);
    for (size_t i = 0; i < nodePaths.size(); ++i)
        if (transforms[i] != nullptr)
            paths.Add(nodePaths[i], i);
    return ContentResolver(std::move(paths), transforms, m_Content != nullptr ? *m_Content : kLevel);
}

// Returns the function that turns a content reference into an instance ID. It answers 0 after
// writing the reason for a failure, and kContentReferenceNone for a reference to be stored as none
// without a fault. An asset is tried first, then a prefab, then an object of the level. The index
// is moved into the function, but objects and content are held by reference and must outlive it.
ContentReferenceResolver SceneBuilder::ContentResolver(ContentPathIndex paths, const std::vector<Transform*>& objects, const ContentScene& content)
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
            // An asset its own file's fields could not make: that file's fault.
            if (!m_AssetFault.empty())
                return *why = m_AssetFault, 0;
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
            auto* behaviour = m_Prefabs ? dynamic_cast<MonoBehaviour*>(m_Prefabs->FindBehaviour(reference.prefab.c_str())) : nullptr;
            std::string reason;
            // The instance must be made before the type test further down, which asks whether the
            // field can hold this behaviour.
            if (behaviour != nullptr && IsMonoRuntimeInitialized() && behaviour->GetInstance() == nullptr &&
                !m_Prefabs->GiveBehaviourInstance(*behaviour, &reason))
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
        // Null when the path is not in the index, which leads on to the checks at the end.
        if (Transform* transform = at.empty() ? nullptr : objects[at.front()])
        {
            GameObject& gameObject = transform->GetGameObject();
            // A reference that names no component means the game object itself.
            if (reference.component.empty())
                return gameObject.GetInstanceID();
            for (int c = 0; c < gameObject.GetComponentCount(); ++c)
            {
                Component* component = gameObject.GetComponentPtrAtIndex(c);
                auto* script = dynamic_cast<MonoBehaviour*>(component);
                // A script goes by its script's name, anything else by its engine class, so a
                // reference names "Transform" and a script class in the same way. The first
                // component with the name is the one used.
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
        // An object in the table that this level was taken from, but not in the level itself, is
        // stored as none instead of stopping the build.
        for (size_t i = 0; m_TakenFrom != nullptr && i < m_TakenFrom->size(); ++i)
            if (NodePath(*m_TakenFrom, i) == reference.object)
                return kContentReferenceNone;
        *why = m_Content != nullptr ? ContentObjectMissing(*m_Content, reference.object) : "no object '" + reference.object + "' in the level";
        return 0;
    };
}

// Clears the type name held by each of the script's event fields. A field counts as an event when
// the content gives it an m_PersistentCalls entry. It works on the script after its fields are
// stored, so it has to follow SetContentScriptFields.
bool SceneBuilder::BlankEventTypeNames(MonoBehaviour& behaviour, const ContentComponent& content, std::string* error)
{
    // keys, items and keyMarks run in parallel. Fields that are not a map have no names to go
    // through, and the call then succeeds at once.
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

// Makes the terrain's data and gives the object a collider that uses it. MakeDemoTerrainData can
// fail after making some objects, so whatever it made is registered before its result is looked
// at.
bool SceneBuilder::AddTerrain(GameObject& gameObject, const std::string& contentFolder, const std::string& dataName, std::string* error)
{
    DemoTerrainAssets assets;
    if (m_Textures != nullptr && IsClassRegistered(Texture2D::kClassID))
        assets.texture = [this](const std::string& name) { return m_Textures->Find(name.c_str()); };
    assets.treeShader = m_Shaders != nullptr ? m_Shaders->Find("Nature/Soft Occlusion") : nullptr;
    TerrainData* data = nullptr;
    // Marks where this terrain's assets begin, as the list may hold those of an earlier one. With
    // 3 there and 2 more made, the loop registers numbers 3 and 4.
    const size_t plantsFrom = m_TerrainAssets.size();
    const bool made = MakeDemoTerrainData(contentFolder, dataName, assets, data, m_TerrainAssets, error);
    for (size_t i = plantsFrom; i < m_TerrainAssets.size(); ++i)
        m_Made.Add(*m_TerrainAssets[i]);
    // No data with a good result means there is nothing to attach, which counts as success.
    if (data == nullptr)
        return made;
    m_Made.Add(*data);
    m_TerrainData.push_back(data);
    if (!made)
        return false;
    AddStored<TerrainCollider>(gameObject)->SetTerrainData(PPtr<TerrainData>(data));
    return true;
}

// Returns the physic material of that name, making it at first use so that the level holds just
// those it names, once each. Null with m_AssetFault left empty means that the name or the class is
// unknown; when the file's values are at fault, m_AssetFault holds the text that the resolver
// reports.
PhysicMaterial* SceneBuilder::PhysicMaterialNamed(const char* name)
{
    if (name == nullptr || !IsClassRegistered(PhysicMaterial::kClassID))
        return nullptr;
    for (PhysicMaterial* made : m_PhysicMaterials)
        if (made->GetName() == std::string(name))
            return made;
    // Made as the game's physic materials' file gives it, the first time the level names it.
    for (size_t i = 0; m_PhysicMaterialContent != nullptr && i < m_PhysicMaterialContent->size(); ++i)
    {
        const ContentAsset& asset = (*m_PhysicMaterialContent)[i];
        if (asset.name != name)
            continue;
        auto* material = static_cast<PhysicMaterial*>(Object::CreateObjectOfClass(PhysicMaterial::kClassID, 0, kMemBaseObject,
                                                                                  kCreateObjectDefault));
        material->Reset();
        material->SetName(asset.name.c_str());
        // Registered before its fields are stored, so it is recorded even if they are refused.
        m_Made.Add(*material);
        m_PhysicMaterials.push_back(material);
        if (!SetContentObjectFields(*material, asset.fields, "physic material " + asset.name, &m_AssetFault))
            return nullptr;
        // The values the material's own setters refuse (the player would take others than the
        // file's) stop the build.
        const std::string fault = !(material->GetDynamicFriction() >= 0.0f && material->GetStaticFriction() >= 0.0f) ? "a friction below 0"
                                  : !(material->GetBounciness() >= 0.0f && material->GetBounciness() <= 1.0f)        ? "a bounciness outside 0 to 1"
                                  : material->GetStoredFrictionCombine() < 0 || material->GetStoredFrictionCombine() > 3
                                      ? "a frictionCombine outside 0 to 3"
                                      : "";
        // The tests are written as !(value >= limit) so that a NaN fails them too, as every
        // comparison with a NaN is false. Bounciness may be exactly 0 or 1, while 1.5 stops the
        // build.
        if (!fault.empty())
            return m_AssetFault = asset.fields.mark.Text() + ": physic material " + asset.name + " has " + fault, nullptr;
        return material;
    }
    return nullptr;
}

// Makes the object a 2D body with a polygon collider and hangs it from a hinge. Without the
// Rigidbody2D class it adds nothing, and the object is left as a plain sprite.
void SceneBuilder::AddPhysics2D(GameObject& gameObject, const float hingeAnchor[2])
{
    if (!IsClassRegistered(Rigidbody2D::kClassID))
        return;
    AddStored<Rigidbody2D>(gameObject);
    AddStored<PolygonCollider2D>(gameObject);
    // Pinned to the world where the anchor stands now.
    HingeJoint2D* hinge = AddStored<HingeJoint2D>(gameObject);
    // Takes the place the object has now, so the Transform's fields and its parents must be set
    // before. At (2, 5) with an anchor of (0, 0.5) the fixed point is (2, 5.5); rotation and scale
    // do not enter into it.
    const Vector3f position = gameObject.GetComponent<Transform>()->GetPosition();
    hinge->SetAnchor({hingeAnchor[0], hingeAnchor[1]});
    hinge->SetConnectedAnchor({position.x + hingeAnchor[0], position.y + hingeAnchor[1]});
}

// Does nothing when AddPhysics2D made no collider.
void SceneBuilder::FitPhysics2D(GameObject& gameObject)
{
    if (IsClassRegistered(PolygonCollider2D::kClassID))
        if (PolygonCollider2D* polygon = gameObject.GetComponent<PolygonCollider2D>())
            polygon->ResetForOwner();
}

// Makes one game object with its Transform and, if a class is given, its script. It returns null
// when no Transform was made, though the game object is already recorded by then. The behaviour is
// written only if there is one, so the caller must set its pointer to null beforehand.
Transform* SceneBuilder::Add(const char* name, Transform* parent, const float position[3], const char* scriptClass,
                             const char* scriptAssembly, MonoBehaviour** behaviour)
{
    // The null ends the list of component names.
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
    // Set after the parent, so the numbers count as local to it.
    transform->SetLocalPosition(Vector3f{position[0], position[1], position[2]});
    MonoBehaviour* script = scriptClass != nullptr ? AddScript(gameObject, scriptClass, scriptAssembly) : nullptr;
    if (behaviour != nullptr && script != nullptr)
        *behaviour = script;
    return transform;
}

// Attaches a behaviour that refers to its script but has no managed instance made or fields stored
// here; the build's last passes see to those. It returns null when scripts are not enabled, which
// callers take as no script rather than a fault.
MonoBehaviour* SceneBuilder::AddScript(GameObject& gameObject, const char* scriptClass, const char* scriptAssembly)
{
    // Noted before the test below, so HasScript also answers for a level written without scripts.
    m_Scripted.insert(&gameObject);
    if (!m_Scripts.IsEnabled())
        return nullptr;
    auto* script = static_cast<MonoBehaviour*>(Object::CreateObjectOfClass(MonoBehaviour::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    script->Reset();
    // The script asset is used without a null test, so ScriptOfClass has to know the class once
    // scripts are enabled.
    script->SetScriptReference(m_Scripts.ScriptOfClass(scriptClass, scriptAssembly)->GetInstanceID());
    gameObject.AddComponentInternal(script);
    m_Made.Add(*script);
    return script;
}
