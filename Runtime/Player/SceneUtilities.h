#pragma once

class GameObject;
struct MessageIdentifier;
struct MessageData;

// Scene-wide helpers of the player's stages and level loading. Main thread only.

// Sends the message to the components of every live game object.
void BroadcastToAllGameObjects(const MessageIdentifier& message, MessageData& data);
// Deletes the game object and its components now.
void DestroyGameObjectAndComponents(GameObject& gameObject);
