#include "SceneTestNatives.h"

#include "Mono/ScriptingObjectToNative.h"
#include "Mono/ScriptingObjectWrapper.h"
#include "Scene/CloneObject.h"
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
