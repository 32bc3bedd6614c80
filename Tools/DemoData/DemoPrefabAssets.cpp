/*
 * All resource prefabs are built together as one node table by a single scene builder, and the
 * index of each prefab's root in that table is kept. Build comes first: it merges the content,
 * joins and renumbers the tables and makes the lightmaps. The other methods then read the
 * builder's objects, and before Build they give empty, null or false results. Configure pairs
 * prefabs with roots by position, so it needs the same prefab list in the same order as Build saw.
 */
#include "DemoData/DemoSceneBuilder.h"
#include "DemoData/DemoAssets.h"
#include "DemoData/DemoNodeTables.h"
#include "DemoData/DemoSceneContent.h"
#include "DemoData/DemoTextures.h"

#include "Foundation/Utilities/Word.h"
#include "Mono/MonoBehaviour.h"
#include "ObjectModel/ClassRegistry.h"
#include "Physics/PhysicMaterial.h"
#include "Scene/GameObject.h"
#include "Serialization/Resources/ResourceManager.h"
#include "Textures/Texture2D.h"

#include <algorithm>

bool PrefabAssets::Build(MadeObjects& made, ScriptAssets& scripts, const SharedAssets& assets, const std::string& folder, const ContentScene& levelContent,
                         std::string* error)
{
    m_Scene = std::make_unique<SceneBuilder>(made, scripts, &assets);
    // Prefabs may share a content file, so each name is listed once and its objects are not read
    // in twice. With no names at all, reading is skipped and the content starts empty.
    std::vector<std::string> files;
    for (const DemoResourcePrefab& prefab : GetGameResourcePrefabs())
        if (prefab.content != nullptr && std::find(files.begin(), files.end(), prefab.content) == files.end())
            files.push_back(prefab.content);
    m_Content = ContentScene();
    if (!files.empty() && !ReadGameContentFiles(folder, files, m_Content, error))
        return false;
    // Top-level objects of the level's content that bear the name of a prefab's root are copied in
    // too, after those from the prefabs' own files.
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
        // A prefab's indices count from its own root, so they shift by the nodes already in the
        // table. If the first prefab has 3 nodes, the second gets offset 3: its root's index 0
        // becomes 3 and a bone at 2 becomes 5, while -1 stays -1. The loop starts at the offset so
        // that earlier prefabs are not shifted again.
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
            // The lightmaps are not part of the node table, so they are kept in a list of their
            // own for Collect and Configure.
            Texture2D* lightmap = BuildDemoVariantLightmap(variant);
            made.Add(*lightmap);
            m_Lightmaps.push_back(lightmap);
        }
    return true;
}

void PrefabAssets::Collect(std::vector<Object*>& assets) const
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

ScriptFieldData PrefabAssets::FieldsOf(const Object* object) const
{
    return m_Scene ? m_Scene->FieldsOf(object) : ScriptFieldData();
}

bool PrefabAssets::GiveBehaviourInstance(MonoBehaviour& behaviour, std::string* why) const
{
    // The comma expression stores the reason and yields false, so `why` must point to a string
    // when nothing has been built.
    return m_Scene ? m_Scene->GiveTableBehaviourInstance(behaviour, why) : (*why = "no prefabs are made", false);
}

bool PrefabAssets::Empty() const
{
    return !m_Scene || m_Scene->GetGameObjects().empty();
}

// Looks through every made object, parts as well as roots, and returns the first script component
// found. An object of the right name without a script does not end the search; a later one of the
// same name can still match.
Object* PrefabAssets::FindBehaviour(const char* name) const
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

void PrefabAssets::Configure(ResourceManager& resources) const
{
    if (!m_Scene)
        return;
    const std::vector<DemoResourcePrefab>& prefabs = GetGameResourcePrefabs();
    const std::vector<GameObject*>& made = m_Scene->GetGameObjects();
    // Root i belongs to prefab i: with roots 0 and 3, the second path is given the fourth game
    // object. The bounds stop the loop when fewer roots or objects were made than there are
    // prefabs.
    for (size_t i = 0; i < prefabs.size() && i < m_Roots.size() && m_Roots[i] < made.size(); ++i)
        resources.AddResource(ToLowerASCII(prefabs[i].path), made[m_Roots[i]]);
    for (Texture2D* lightmap : m_Lightmaps)
        resources.AddResource(ToLowerASCII(lightmap->GetName()), lightmap);
}
