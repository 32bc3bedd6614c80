// The first demo level's pebbles: one node on the ground under the sign whose script scatters
// sixteen spheres in the wheels' grey around it and merges them into one mesh.
#include "DemoData/DemoDataWriter.h"

std::vector<DemoSceneNode> DemoPebbleNodes()
{
    return {
        // Under the sign; the first level's content file places and scales it.
        {.name = "Pebbles", .parent = -1, .scriptClass = "DemoPebbles"},
    };
}
