#include "Mono/ScriptMonoBehaviourBindings.h"

void ScriptMonoBehaviour_Construct(ScriptingObjectPtr)
{
}
