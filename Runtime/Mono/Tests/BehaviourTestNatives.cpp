#include "Mono/Tests/BehaviourTestNatives.h"

#include "Mono/MonoBehaviour.h"
#include "Mono/ScriptingObjectToNative.h"
#include "Scene/DestroyObject.h"

void BehaviourTestNative_DestroyImmediately(ScriptingObjectPtr target)
{
    DestroyObjectWithChecks(ScriptingObjectToNative<MonoBehaviour>(target), false);
}
