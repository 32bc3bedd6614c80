/*
 * Hands clip events to the script host through a single global dispatcher slot. FireClipEvents
 * picks the events of a time window in list order and passes each to FireAnimationEvent, which
 * checks the game object, copies the event and calls the slot. The copy is taken before the
 * handler runs, so the reference into the clip's list is not needed afterwards.
 */
#include "Animation/AnimationEvents.h"

#include "Animation/AnimationClip.h"
#include "Animation/AnimationEvent.h"

#include "ObjectModel/PPtr.h"
#include "Scene/GameObject.h"

namespace
{
AnimationEventDispatcher gAnimationEventDispatcher = nullptr;
}

void SetAnimationEventDispatcher(AnimationEventDispatcher dispatcher)
{
    gAnimationEventDispatcher = dispatcher;
}

AnimationEventDispatcher GetAnimationEventDispatcher()
{
    return gAnimationEventDispatcher;
}

bool FireAnimationEvent(const AnimationEvent& event, AnimationState* firingState, Component& component)
{
    GameObject* gameObject = component.GetGameObjectPtr();
    if (!gameObject || !gameObject->IsActiveInHierarchy())
        return false;
    // Without a dispatcher the result is still true: it tells whether the object was active, not
    // whether a script ran.
    if (!gAnimationEventDispatcher)
        return true;
    AnimationEvent lent = event;
    lent.firingState = firingState;
    gAnimationEventDispatcher(lent, *gameObject);
    return true;
}

void FireClipEvents(AnimationClip& clip, float from, float to, Component& component)
{
    if (from == to)
        return;
    const int clipID = clip.GetInstanceID();
    // A handler may change the clip's events or destroy the clip: every step re-reads the list
    // through the clip's ID.
    auto events = [clipID]() -> AnimationClip::Events* {
        AnimationClip* live = PPtr<AnimationClip>(clipID).Resolve();
        return live ? &live->GetEvents() : nullptr;
    };
    if (from < to)
    {
        for (size_t i = 0; events() && i < events()->size(); ++i)
        {
            const AnimationEvent& event = (*events())[i];
            const bool atStart = i == 0 && from == 0.0f && event.time == 0.0f;
            if (atStart || (event.time > from && event.time <= to))
                FireAnimationEvent(event, nullptr, component);
        }
        return;
    }
    // Wrapped window: with from 0.9 and to 0.1, an event at 0.95 fires in this pass and one at
    // 0.05 in the next.
    for (size_t i = 0; events() && i < events()->size(); ++i)
        if ((*events())[i].time > from)
            FireAnimationEvent((*events())[i], nullptr, component);
    for (size_t i = 0; events() && i < events()->size(); ++i)
        if ((*events())[i].time < to)
            FireAnimationEvent((*events())[i], nullptr, component);
}
