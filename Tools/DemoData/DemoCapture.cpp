/*
 * Appends the capture script to every node named "Hill"; with none, the list stays unchanged.
 */
#include "DemoData/DemoCapture.h"

#include "DemoData/DemoDataWriter.h"

#include <string>

void AddDemoCaptureScript(std::vector<DemoSceneNode>& nodes)
{
    for (DemoSceneNode& node : nodes)
        if (node.name == std::string("Hill"))
            node.moreScripts.push_back({"DemoCaptureDevices"});
}
