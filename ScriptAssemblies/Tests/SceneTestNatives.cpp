#include "SceneTestNatives.h"

#include "Mono/MonoManager.h"
#include "Mono/MonoScript.h"
#include "Mono/ScriptingAPI.h"
#include "Mono/ScriptingHost.h"
#include "Mono/ScriptingObjectToNative.h"
#include "Mono/ScriptingObjectWrapper.h"
#include "ObjectModel/ClassRegistry.h"
#include "Scene/CloneObject.h"
#include "Scene/ComponentRequirements.h"
#include "Scene/GameObject.h"
#include "Scene/Transform.h"
#include "Renderers/MeshRenderer.h"
#include "Renderers/Renderer.h"

ScriptingObjectPtr SceneTest_NewTransform(const std::string& name, ScriptingObjectPtr parent)
{
    Transform* transform = CreateGameObjectWithTransform(name.c_str())->GetComponent<Transform>();
    if (Transform* father = ScriptingObjectToNative<Transform>(parent))
        transform->SetParent(father);
    return ObjectToScriptingObject(transform);
}

void SceneTest_DestroyNow(ScriptingObjectPtr wrapper)
{
    if (Transform* transform = ScriptingObjectToNative<Transform>(wrapper))
    {
        GameObject* gameObject = transform->GetGameObjectPtr();
        DeleteObjectNow(transform);
        if (gameObject)
            DeleteObjectNow(gameObject);
    }
}

// The component rules speak of the renderers (the real Renderer and MeshRenderer), of
// SpriteRenderer and of TextMesh, which have no classes of their own yet: these two stand in for
// them under their names and IDs.
class SpriteRenderer : public Renderer
{
    ORBEL_CLASS(SpriteRenderer, Renderer, 212)
    SpriteRenderer(MemoryLabel label, ObjectCreationMode mode) : Renderer(label, mode, kRendererSprite) {}
    void Render(int, const VertexChannelBinding&) override {}
};

class TextMesh : public Component
{
    ORBEL_CLASS(TextMesh, Component, 102)
    TextMesh(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
};

ORBEL_IMPLEMENT_CLASS(SpriteRenderer)
ORBEL_IMPLEMENT_CLASS(TextMesh)

std::string SceneTest_ComponentNames(ScriptingObjectPtr wrapper)
{
    std::string names;
    if (GameObject* gameObject = ScriptingObjectToNative<GameObject>(wrapper))
        for (int i = 0; i < gameObject->GetComponentCount(); ++i)
            names += (i ? ", " : "") + GetComponentDisplayName(*gameObject->GetComponentPtrAtIndex(i));
    return names;
}

void SceneTest_MakeScriptAsset(ScriptingObjectPtr type)
{
    ScriptingClassPtr klass = type ? ScriptingClassFromSystemType(type, GetScriptingHost().types) : nullptr;
    MonoManager* manager = GetMonoManagerPtr();
    if (klass && manager && !FindMonoScriptByClass(manager->GetScripts(), klass))
        CreateMonoScriptForClass(manager->GetScripts(), klass);
}

void RegisterComponentRuleTestClasses()
{
    RegisterClass_Renderer();
    RegisterClass_MeshRenderer();
    RegisterClass_SpriteRenderer();
    RegisterClass_TextMesh();
}
