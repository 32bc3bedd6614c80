#include "Mono/Tests/BehaviourTestNatives.h"

#include "Mono/MonoBehaviour.h"
#include "Mono/ScriptingObjectToNative.h"

void DestroyBehaviourNow(MonoBehaviour& behaviour)
{
    behaviour.Deactivate(0);
    behaviour.WillDestroyComponent();
    if (GameObject* gameObject = behaviour.GetGameObjectPtr())
    {
        const int index = gameObject->GetComponentIndex(&behaviour);
        if (index >= 0)
            gameObject->RemoveComponentAtIndex(index);
    }
    DeleteObjectNow(&behaviour);
}

void BehaviourTestNative_DestroyImmediately(ScriptingObjectPtr target)
{
    if (MonoBehaviour* behaviour = ScriptingObjectToNative<MonoBehaviour>(target))
        DestroyBehaviourNow(*behaviour);
}
