#pragma once
// The level-loading side of the Object bindings. Only the generated bindings include it; they
// link the player module, which the script host itself does not depend on.
#include "Mono/ScriptObjectBindings.h"
#include "Player/LevelLoading.h"

// A null target does nothing; else the object is kept across single level loads.
inline void ScriptObject_DontDestroyOnLoad(ScriptingObjectPtr target)
{
    if (Object* object = ScriptingObjectToNativeChecked(target))
        MarkDontDestroyOnLoad(object);
}
