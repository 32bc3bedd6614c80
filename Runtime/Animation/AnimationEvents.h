#pragma once

// Firing the events of clips: one event to the script behaviours of a game object, and the
// events of a clip that lie between two times (the animator runtime's window test). The script
// host's side of the call (finding the methods, passing the argument, starting coroutines) is a
// slot the script bindings fill.

struct AnimationEvent;
class AnimationClip;
class AnimationState;
class Component;
class GameObject;

// Calls the event's method on every script behaviour of the game object that has one; the event
// is the caller's copy, its firing state set for the call.
typedef void (*AnimationEventDispatcher)(AnimationEvent& event, GameObject& gameObject);
void SetAnimationEventDispatcher(AnimationEventDispatcher dispatcher);
AnimationEventDispatcher GetAnimationEventDispatcher();

// False when the component's game object is not active in the hierarchy (nothing is called).
// The scripts receive a copy of the event, so a handler that edits the clip's event list cannot
// leave the call holding a moved record.
bool FireAnimationEvent(const AnimationEvent& event, AnimationState* firingState, Component& component);

// The clip's events between two times, with no firing state: from = to fires nothing; from < to
// fires every event in (from, to] and an event at exactly 0 when from is 0; from > to (wrapped
// past the end) fires the events after from, then those before to.
void FireClipEvents(AnimationClip& clip, float from, float to, Component& component);
