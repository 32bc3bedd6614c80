#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class GameObject;
class Object;
class SerializedFileWriter;

// Levels written with our serialized-file writer and read back as the player reads a level.

// Adds the game object and then each of its components to the writer, local IDs from
// nextLocalID on (left past the last one): the order a level stores a game object in.
void AddGameObjectToLevel(SerializedFileWriter& writer, GameObject& gameObject, int32_t& nextLocalID);

// Writes one level file: the game objects, each followed by its components, then the other
// objects, local IDs 1, 2, ... in that order. A file that cannot be written fails the test.
bool WriteLevelFile(const std::string& path, const std::vector<GameObject*>& gameObjects,
                    const std::vector<Object*>& objects = {});

// Reads every object of the file as a level is read (scene objects, not persistent), then
// repairs and wakes them all through one awake queue. Answers them in file order.
std::vector<Object*> ReadLevelFile(const std::string& path);

// Write a level and load it: writes the level file as WriteLevelFile does, runs `forget` (which
// removes the originals, so that only the file holds them) and reads the file back as
// ReadLevelFile does. Answers nothing when the file could not be written.
std::vector<Object*> WriteAndLoadLevel(const std::string& path, const std::vector<GameObject*>& gameObjects,
                                       const std::vector<Object*>& objects, const std::function<void()>& forget);
