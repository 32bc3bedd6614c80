#pragma once
// The helpers on the builder's node tables that the scene builder, the prefabs and the folder's
// write share (DemoNodeTables.cpp, with the table operations DemoDataWriter.h declares for the
// game's scene families). Internal to the builder's library.

#include "DemoData/DemoDataWriter.h"

#include <string>
#include <vector>

// A node's path of names from its root ("Pad/Pad Left").
std::string NodePath(const std::vector<DemoSceneNode>& nodes, size_t index);

// Every node's path, in table order: made once for the lookups of a level's content by path.
std::vector<std::string> NodePaths(const std::vector<DemoSceneNode>& nodes);

// A node's references to other nodes of its table (its parent and bones) through `map`; -1 (none)
// stays.
template <typename Map>
void RenumberDemoNode(DemoSceneNode& node, Map map)
{
    auto renumber = [&map](int& index) {
        if (index >= 0)
            index = map(index);
    };
    renumber(node.parent);
    for (int& bone : node.bones)
        renumber(bone);
}
