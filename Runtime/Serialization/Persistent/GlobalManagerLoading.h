#pragma once
#include <string>

class PostLoadAwakeQueue;

// Start-up, before graphics exist: fills the player, input, build, graphics and quality
// settings slots from the file; returns an error text naming the first slot that stays
// empty or holds an object of the wrong class (empty on success).
std::string PreloadEarlyGlobalManagers(const std::string& path);

// Start-up, after graphics exist: fills global slots 0-16 from the file, creating managers
// missing from it from code, then verifies the context. On success the persistent manager
// is told that start-up objects are done; otherwise the complaint is returned.
std::string PlayerLoadGlobalManagers(const std::string& path);

// After a level's objects are loaded: wakes the managers just loaded (queue 0), then points
// every slot at the live manager of its class, creating missing ones from code.
void AssignLoadedLevelManagers(PostLoadAwakeQueue& queue);
