#include "DemoData/DemoWalker.h"

std::vector<DemoSceneNode> DemoWalkerNodes()
{
    return {
        // A unit crate on the ground behind the track, in the walker's way (the first level's
        // content file places and draws it).
        {.name = "Walker Crate", .parent = -1, .scriptClass = nullptr},
        // The walker; the first level's content file places and draws it and gives its script's
        // field, which names the crate.
        {.name = "Walker", .parent = -1, .scriptClass = "DemoWalker"},
    };
}
