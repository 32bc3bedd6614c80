#pragma once

class Object;
struct MessageIdentifier;
struct MessageData;

// Scene-wide helpers of the player's stages and level loading. Main thread only.

// Sends the message to the components of every game object active in the hierarchy, in
// ascending instance-ID order; one destroyed or deactivated by an earlier receiver is skipped.
void BroadcastMessageToAllGameObjects(const MessageIdentifier& message, MessageData& data);

// Hide flag of objects that are never saved; the player's clean-ups pass over them first.
const int kHideDontSave = 4;
bool HasDontSaveFlag(const Object& object);
