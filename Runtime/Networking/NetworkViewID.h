#pragma once

#include <cstdint>
#include <string>

class BitStream;

// The name of a network view on every peer: a scene ID (placed in a level, made unique per level
// by the level prefix) or an allocated ID (from a batch the server handed out). All zero is the
// unassigned ID. The layout is also the script value type's.
struct NetworkViewID
{
    uint32_t levelPrefix = 0;
    uint32_t id = 0;
    uint32_t isScene = 0;

    static NetworkViewID Scene(uint32_t prefix, uint32_t id) { return NetworkViewID{prefix, id, 1}; }
    static NetworkViewID Allocated(uint32_t id) { return NetworkViewID{0, id, 0}; }

    bool IsAssigned() const { return levelPrefix != 0 || id != 0 || isScene != 0; }
    bool IsScene() const { return isScene != 0; }
    // "SceneID: %u Level Prefix: %u" or "AllocatedID: %u".
    std::string ToString() const;
    // Whether the ID has a wire form (scene: prefix <= 32767 and ID <= 16383; allocated: ID <=
    // 536870911). A message must never be built with an ID that has none.
    bool HasWireForm() const;
    // The wire form: 16 bits for short forms, else 32. Returns false and writes nothing for an ID
    // without a wire form.
    bool Write(BitStream& stream) const;
    // Fails (result unassigned) on a stream too short for the announced form.
    bool Read(BitStream& stream);

    bool operator==(const NetworkViewID& other) const
    {
        return levelPrefix == other.levelPrefix && id == other.id && isScene == other.isScene;
    }
    bool operator!=(const NetworkViewID& other) const { return !(*this == other); }
};
