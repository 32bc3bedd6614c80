#include "DemoData/DemoDataWriter.h"

#include "Foundation/Files/PathUtilities.h"
#include "Mono/MonoManager.h"
#include "ObjectModel/BuildSettings.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GameManager.h"
#include "ObjectModel/PlayerSettings.h"
#include "Scene/GameObject.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/Transform.h"
#include "SerializedWriter/SerializedFileWriter.h"

namespace
{
void SetError(std::string* error, const std::string& text)
{
    if (error != nullptr)
        *error = text;
}

bool WriteFile(SerializedFileWriter& writer, const std::string& path, std::string* error)
{
    if (writer.WriteToFile(path))
        return true;
    SetError(error, "could not write " + path);
    return false;
}

// Game objects made for one file; deleted with their components when the file is written.
class SceneObjects
{
public:
    ~SceneObjects()
    {
        for (auto it = m_GameObjects.rbegin(); it != m_GameObjects.rend(); ++it)
        {
            GameObject& gameObject = **it;
            for (int i = gameObject.GetComponentCount() - 1; i >= 0; --i)
                if (Component* component = gameObject.GetComponentPtrAtIndex(i))
                    DeleteObjectNow(component);
            gameObject.GetComponentContainer().clear();
            DeleteObjectNow(&gameObject);
        }
    }

    Transform* Add(const char* name, Transform* parent, const float position[3])
    {
        static const char* const kComponents[] = {"Transform", nullptr};
        GameObject& gameObject = CreateGameObject(name, kComponents);
        m_GameObjects.push_back(&gameObject);
        Transform* transform = gameObject.GetComponent<Transform>();
        if (transform == nullptr)
            return nullptr;
        if (parent != nullptr)
            transform->SetParent(parent, 0);
        transform->SetLocalPosition(Vector3f(position[0], position[1], position[2]));
        return transform;
    }

    // Each game object, then its components, under consecutive local IDs from `firstLocalID`.
    void AddTo(SerializedFileWriter& writer, int32_t firstLocalID) const
    {
        int32_t localID = firstLocalID;
        for (GameObject* gameObject : m_GameObjects)
        {
            writer.AddObject(gameObject, localID++);
            for (int i = 0; i < gameObject->GetComponentCount(); ++i)
                writer.AddObject(gameObject->GetComponentPtrAtIndex(i), localID++);
        }
    }

private:
    std::vector<GameObject*> m_GameObjects;
};

bool BuildScene(SceneObjects& scene, const std::vector<DemoSceneNode>& nodes, const DemoDataOptions& options,
                std::string* error)
{
    if (!IsClassRegistered(GameObject::kClassID) || !IsClassRegistered(Transform::kClassID))
    {
        SetError(error, "the GameObject and Transform classes are not registered");
        return false;
    }
    std::vector<Transform*> transforms;
    for (const DemoSceneNode& node : nodes)
    {
        Transform* parent = node.parent >= 0 && size_t(node.parent) < transforms.size() ? transforms[size_t(node.parent)] : nullptr;
        transforms.push_back(scene.Add(node.name, parent, node.position));
    }
    if (options.extraIdleGameObjects > 0)
    {
        const float origin[3] = {0.0f, 0.0f, 0.0f};
        Transform* idle = scene.Add("Idle", nullptr, origin);
        for (int i = 0; i < options.extraIdleGameObjects; ++i)
        {
            const float position[3] = {float(i % 100), 0.0f, float(i / 100)};
            scene.Add(("Idle " + std::to_string(i)).c_str(), idle, position);
        }
    }
    return true;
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

void Configure(Object& manager, const DemoDataOptions& options)
{
    switch (manager.GetClassID())
    {
    case PlayerSettings::kClassID:
    {
        PlayerSettings& settings = static_cast<PlayerSettings&>(manager);
        settings.productName = options.productName;
        settings.companyName = options.companyName;
        break;
    }
    case BuildSettings::kClassID:
        static_cast<BuildSettings&>(manager).levels = GetDemoLevelScenes();
        break;
    case MonoManager::kClassID:
        static_cast<MonoManager&>(manager).SetAssemblyNames(options.assemblyNames);
        break;
    default:
        break;
    }
}

struct ManagerSet
{
    std::vector<Object*> managers;
    ~ManagerSet()
    {
        for (Object* manager : managers)
            DeleteObjectNow(manager);
    }
};
} // namespace

const std::vector<DemoSceneNode>& GetDemoFirstLevelNodes()
{
    static const std::vector<DemoSceneNode> nodes = {
        {"Rider", -1, {0.0f, 1.0f, 0.0f}},
        {"Body", 0, {0.0f, 0.5f, 0.0f}},
        {"Wheel Front", 0, {0.8f, -0.4f, 0.0f}},
        {"Wheel Back", 0, {-0.8f, -0.4f, 0.0f}},
        {"Ground", -1, {0.0f, 0.0f, 0.0f}},
        {"Main Camera", -1, {0.0f, 2.0f, -10.0f}},
    };
    return nodes;
}

const std::vector<DemoSceneNode>& GetDemoSecondLevelNodes()
{
    static const std::vector<DemoSceneNode> nodes = {
        {"Finish", -1, {50.0f, 0.0f, 0.0f}},
        {"Flag", 0, {0.0f, 2.0f, 0.0f}},
        {"Main Camera", -1, {50.0f, 2.0f, -10.0f}},
    };
    return nodes;
}

const std::vector<std::string>& GetDemoLevelScenes()
{
    static const std::vector<std::string> scenes = {"Assets/Scenes/DemoStart.scene", "Assets/Scenes/DemoFinish.scene"};
    return scenes;
}

bool WriteDemoMainData(const std::string& path, const DemoDataOptions& options, std::string* error)
{
    ManagerSet managers;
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
        Configure(*manager, options);
        managers.managers.push_back(manager);
    }
    if (managers.managers.empty())
    {
        SetError(error, "no global manager class is registered");
        return false;
    }

    SerializedFileWriter writer;
    int32_t localID = 1;
    for (Object* manager : managers.managers)
        writer.AddObject(manager, localID++);
    SceneObjects scene;
    if (!BuildScene(scene, GetDemoFirstLevelNodes(), options, error))
        return false;
    scene.AddTo(writer, localID);
    return WriteFile(writer, path, error);
}

bool WriteDemoLevel(const std::string& path, const std::vector<DemoSceneNode>& nodes, const DemoDataOptions& options,
                    std::string* error)
{
    SceneObjects scene;
    if (!BuildScene(scene, nodes, options, error))
        return false;
    SerializedFileWriter writer;
    scene.AddTo(writer, 1);
    return WriteFile(writer, path, error);
}

bool WriteDemoSharedAssets(const std::string& path, std::string* error)
{
    SerializedFileWriter writer;
    return WriteFile(writer, path, error);
}

bool WriteDemoDataFolder(const std::string& folder, const DemoDataOptions& options, std::string* error)
{
    return WriteDemoMainData(JoinPath(folder, "mainData"), options, error) &&
           WriteDemoLevel(JoinPath(folder, "level0"), GetDemoSecondLevelNodes(), options, error) &&
           WriteDemoSharedAssets(JoinPath(folder, "sharedassets0.assets"), error) &&
           WriteDemoSharedAssets(JoinPath(folder, "sharedassets1.assets"), error);
}
