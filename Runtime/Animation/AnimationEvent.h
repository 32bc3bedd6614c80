#pragma once

#include "ObjectModel/PPtr.h"
#include "Transfer/SerializeTraits.h"

#include "Foundation/Utilities/LabelledString.h"

class AnimationState;

// One event of a clip: a time and the script method called there, with its one argument.
struct AnimationEvent
{
    float time = 0.0f;
    EngineString functionName;
    EngineString data;
    PPtr<Object> objectReferenceParameter;
    float floatParameter = 0.0f;
    int32_t intParameter = 0;
    int32_t messageOptions = 0;
    // The state being updated while the event is dispatched (not stored).
    AnimationState* firingState = nullptr;

    DECLARE_SERIALIZE(AnimationEvent)
};
