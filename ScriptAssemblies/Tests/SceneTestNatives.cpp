/*
 * Makes, inspects and deletes scene objects for the script tests, taking script wrappers and
 * turning them into native objects first. A wrapper that yields no native object makes deletion do
 * nothing and gives an empty list of names.
 */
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
    // Without a native parent the new transform stays a root.
    if (Transform* father = ScriptingObjectToNative<Transform>(parent))
        transform->SetParent(father);
    return ObjectToScriptingObject(transform);
}

void SceneTest_DestroyNow(ScriptingObjectPtr wrapper)
{
    if (Transform* transform = ScriptingObjectToNative<Transform>(wrapper))
    {
        // Read before the transform is deleted, since the game object is reached through it.
        GameObject* gameObject = transform->GetGameObjectPtr();
        DeleteObjectNow(transform);
        if (gameObject)
            DeleteObjectNow(gameObject);
    }
}

// The separator goes before every component but the first, so one component gives no comma and two
// give "A, B".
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
    // The lookup keeps one script asset per class, so calling this again for the same type adds
    // nothing. A null type or a missing manager also ends here without effect.
    if (klass && manager && !FindMonoScriptByClass(manager->GetScripts(), klass))
        CreateMonoScriptForClass(manager->GetScripts(), klass);
}
