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

// Rendering classes under the names and IDs the component rules speak of.
#define ORBEL_RULE_TEST_COMPONENT(TYPE, BASE, ID, KIND)                                     \
    class TYPE : public BASE                                                                \
    {                                                                                       \
        KIND(TYPE, BASE, ID)                                                                \
        TYPE(MemoryLabel label, ObjectCreationMode mode) : BASE(label, mode) {}              \
    };
ORBEL_RULE_TEST_COMPONENT(Renderer, Component, 25, ORBEL_ABSTRACT_CLASS)
ORBEL_RULE_TEST_COMPONENT(MeshRenderer, Renderer, 23, ORBEL_CLASS)
ORBEL_RULE_TEST_COMPONENT(SpriteRenderer, Renderer, 212, ORBEL_CLASS)
ORBEL_RULE_TEST_COMPONENT(TextMesh, Component, 102, ORBEL_CLASS)

ORBEL_IMPLEMENT_CLASS(Renderer)
ORBEL_IMPLEMENT_CLASS(MeshRenderer)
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
