#include "DemoData/DemoWalker.h"

std::vector<DemoSceneNode> DemoWalkerNodes()
{
    return {
        // A unit crate on the ground behind the track, in the walker's way (the first level's
        // content file places and draws it).
        {.name = "Walker Crate", .parent = -1, .scriptClass = nullptr},
        // The walker stands on the ground (its capsule 2 high from its centre's 1 above it), 10
        // before the crate; its script's field, which names the crate, is the level's content file's.
        {.name = "Walker", .parent = -1, .position = {-6.0f, 1.0f, 3.0f}, .scriptClass = "DemoWalker", .mesh = "Walker Capsule",
         .material = "Rider Body"},
    };
}
