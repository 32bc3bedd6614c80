// The first demo level's UI canvas: one node whose script makes an overlay canvas with the
// builder's disc at the bottom centre of the screen, drawn through the UI shader.
#include "DemoData/DemoDataWriter.h"

std::vector<DemoSceneNode> DemoCanvasNodes()
{
    return {
        // At the world's origin with no parent: the canvas's screen layout places it.
        // Its script's fields are the level's content file's.
        {.name = "Canvas Badge", .parent = -1, .position = {0.0f, 0.0f, 0.0f}, .scriptClass = "DemoCanvasBadge"},
    };
}
