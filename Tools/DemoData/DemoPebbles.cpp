// The first demo level's pebbles: one node on the ground under the sign whose script scatters
// sixteen spheres in the wheels' grey around it and merges them into one mesh.
#include "DemoData/DemoDataWriter.h"

std::vector<DemoSceneNode> DemoPebbleNodes()
{
    return {
        // Under the sign (at x -3, z 1.5), scaled so the scatter's unit spheres are pebbles 0.12
        // to 0.19 across, their centres 0.06 up so they rest on the ground.
        {.name = "Pebbles", .parent = -1, .position = {-3.0f, 0.06f, 1.5f}, .scriptClass = "DemoPebbles",
         .scale = {0.12f, 0.12f, 0.12f}},
    };
}
