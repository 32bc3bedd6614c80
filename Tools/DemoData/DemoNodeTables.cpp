// The operations on the builder's node tables (paths, the nodes content files make, a subtree's
// extraction and a prefab's placing).
#include "DemoData/ContentFields.h"
#include "DemoData/DemoAssets.h"
#include "DemoData/DemoDataWriter.h"
#include "DemoData/DemoNodeTables.h"

#include <map>

std::string NodePath(const std::vector<DemoSceneNode>& nodes, size_t index)
{
    std::string path = nodes[index].name;
    for (int parent = nodes[index].parent; parent >= 0 && size_t(parent) < nodes.size(); parent = nodes[size_t(parent)].parent)
        path = std::string(nodes[size_t(parent)].name) + "/" + path;
    return path;
}

std::vector<std::string> NodePaths(const std::vector<DemoSceneNode>& nodes)
{
    std::vector<std::string> paths;
    paths.reserve(nodes.size());
    for (size_t i = 0; i < nodes.size(); ++i)
        paths.push_back(NodePath(nodes, i));
    return paths;
}

// The root's index, then those of the nodes below it in table order.
static std::vector<int> DemoSubtreeOrder(const std::vector<DemoSceneNode>& nodes, int root)
{
    // A node is below the root when its chain of parents reaches it (a parent may come later in
    // the table; a chain that loops or leaves the table is not below).
    auto below = [&nodes, root](int index) {
        for (size_t steps = 0; index >= 0 && size_t(index) < nodes.size() && steps <= nodes.size(); ++steps)
        {
            if (index == root)
                return true;
            index = nodes[size_t(index)].parent;
        }
        return false;
    };
    std::vector<int> taken = {root};
    for (int i = 0; i < int(nodes.size()); ++i)
        if (i != root && below(i))
            taken.push_back(i);
    return taken;
}

std::vector<DemoSceneNode> GatherDemoSubtree(const std::vector<DemoSceneNode>& nodes, int root)
{
    if (root < 0 || size_t(root) >= nodes.size())
        return nodes;
    const std::vector<int> subtree = DemoSubtreeOrder(nodes, root);
    std::vector<bool> inSubtree(nodes.size(), false);
    for (int index : subtree)
        inSubtree[size_t(index)] = true;
    std::vector<int> order;
    for (int i = 0; i < root; ++i)
        if (!inSubtree[size_t(i)])
            order.push_back(i);
    order.insert(order.end(), subtree.begin(), subtree.end());
    for (int i = root; i < int(nodes.size()); ++i)
        if (!inSubtree[size_t(i)])
            order.push_back(i);
    std::vector<int> newIndex(nodes.size());
    for (size_t i = 0; i < order.size(); ++i)
        newIndex[size_t(order[i])] = int(i);
    std::vector<DemoSceneNode> gathered;
    for (int index : order)
    {
        DemoSceneNode node = nodes[size_t(index)];
        RenumberDemoNode(node, [&newIndex](int other) { return size_t(other) < newIndex.size() ? newIndex[size_t(other)] : -1; });
        gathered.push_back(std::move(node));
    }
    return gathered;
}

bool AddContentMadeNodes(const std::vector<DemoSceneNode>& table, const ContentScene* content, std::vector<DemoSceneNode>& nodes,
                         std::vector<const ContentObject*>& madeBy, std::string* error)
{
    nodes = table;
    madeBy.assign(nodes.size(), nullptr);
    if (content == nullptr)
        return true;
    // Every path once: the table's and the made objects', so that a made object's parent may be
    // made after it (as a table node's may come later in the table).
    ContentPathIndex paths;
    for (size_t i = 0; i < nodes.size(); ++i)
        paths.Add(NodePath(nodes, i), i);
    for (const ContentScene::Made& made : content->created)
    {
        // A second object of the same path could not be told apart from the first.
        if (!paths.At(made.path).empty())
        {
            SetError(error, made.mark.Text() + ": object '" + made.path + "' " + ContentObjectPlace(*content, made.path) +
                                " is there already; 'create' makes a new one");
            return false;
        }
        paths.Add(made.path, nodes.size());
        nodes.push_back({.name = nullptr, .parent = -1, .position = {0.0f, 0.0f, 0.0f}, .scriptClass = nullptr});
    }
    madeBy.resize(nodes.size(), nullptr);
    for (size_t i = table.size(); i < nodes.size(); ++i)
    {
        const ContentScene::Made& made = content->created[i - table.size()];
        const ContentObject* object = content->Find(made.path);
        const size_t slash = made.path.rfind('/');
        const std::string parent = slash == std::string::npos ? std::string() : made.path.substr(0, slash);
        const std::vector<size_t>& parents = paths.At(parent);
        if (object == nullptr || (!parent.empty() && parents.empty()))
        {
            SetError(error, made.mark.Text() + ": " + ContentObjectMissing(*content, parent));
            return false;
        }
        // The parent must be one object: a path the table's nodes share is ambiguous.
        if (!parent.empty() && parents.size() > 1)
        {
            SetError(error, made.mark.Text() + ": the parent of '" + made.path + "': " + ContentObjectShared(*content, parent, parents.size()));
            return false;
        }
        nodes[i].name = object->name.c_str();
        nodes[i].parent = parent.empty() ? -1 : int(parents.front());
        madeBy[i] = object;
    }
    return true;
}

bool PlaceDemoPrefab(std::vector<DemoSceneNode>& nodes, int at, const std::vector<DemoSceneNode>& prefab)
{
    if (prefab.empty() || at < 0 || size_t(at) + prefab.size() > nodes.size())
        return false;
    const int parent = nodes[size_t(at)].parent;
    for (size_t i = 0; i < prefab.size(); ++i)
    {
        DemoSceneNode node = prefab[i];
        RenumberDemoNode(node, [at](int other) { return other + at; });
        if (i == 0)
            node.parent = parent;
        nodes[size_t(at) + i] = std::move(node);
    }
    return true;
}

bool AddContentSectionNodes(std::vector<DemoSceneNode>& nodes, const ContentScene& content, const std::string& section, std::string* error)
{
    return AddContentSectionNodes(nodes, content, IndexContentSections(content), section, error);
}

bool AddContentSectionNodes(std::vector<DemoSceneNode>& nodes, const ContentScene& content, const ContentSections& sections,
                            const std::string& section, std::string* error)
{
    // The nodes keep their names for as long as the tables live.
    static std::set<std::string> names;
    // The paths of the objects some section makes (its own or an ancestor's).
    const std::set<std::string>& sectioned = sections.sectioned;
    static const std::vector<ContentPlacedObject> kNone;
    const auto found = section.empty() ? sections.objects.end() : sections.objects.find(section);
    const std::vector<ContentPlacedObject>& objects = found == sections.objects.end() ? kNone : found->second;
    // A place the code names that no object of the file is made at: a misspelt section.
    if (objects.empty())
    {
        SetError(error, (content.objects.empty() ? std::string("the content") : content.objects[0].mark.File()) + ": no object of section '" +
                            section + "'");
        return false;
    }
    // Each path's last node (the one a parent's path names), made once for the table and kept up
    // to date as the section's nodes join it: looking the table's paths up again for each object
    // made building the level tables quadratic in their size.
    std::map<std::string, int> lastOfPath;
    const auto indexPaths = [&nodes, &lastOfPath] {
        lastOfPath.clear();
        const std::vector<std::string> paths = NodePaths(nodes);
        for (size_t i = 0; i < paths.size(); ++i)
            lastOfPath[paths[i]] = int(i);
    };
    indexPaths();
    for (const ContentPlacedObject& placed : objects)
    {
        int parent = -1;
        if (const auto at = placed.parent.empty() ? lastOfPath.end() : lastOfPath.find(placed.parent); at != lastOfPath.end())
            parent = at->second;
        // A parent the table lacks that is a content object: one of another section, which the code
        // makes later (the rear wheel's disc under the hub the presentation adds); the node waits
        // at the root for it, as a table's node whose parent comes later.
        const bool waits = parent < 0 && sectioned.count(placed.parent) != 0;
        if (!placed.parent.empty() && parent < 0 && !waits)
        {
            SetError(error, placed.object->mark.Text() + ": " + ContentObjectMissing(content, placed.parent) + " before section '" + section +
                                "' (its object '" + placed.object->name + "')");
            return false;
        }
        const int index = int(nodes.size());
        nodes.push_back({.name = names.insert(placed.object->name).first->c_str(), .parent = parent, .position = {0.0f, 0.0f, 0.0f},
                         .scriptClass = nullptr, .fromContent = true});
        // The children of other sections made before it, waiting at the root, come under it.
        bool moved = false;
        for (const ContentObject& child : placed.object->children)
            for (int i = 0; i < index; ++i)
                if (nodes[size_t(i)].fromContent && nodes[size_t(i)].parent < 0 && child.name == nodes[size_t(i)].name &&
                    sectioned.count(child.name) == 0)
                {
                    nodes[size_t(i)].parent = index;
                    moved = true;
                }
        // A node that moved takes the nodes below it to new paths.
        if (moved)
            indexPaths();
        else
            lastOfPath[NodePath(nodes, size_t(index))] = index;
    }
    return true;
}

bool CheckContentSectionsMade(const ContentScene& content, const std::vector<std::string>& made, std::string* error)
{
    for (const ContentPlacedObject& placed : ContentObjectsInMakingOrder(content))
        if (!placed.object->section.empty() && std::find(made.begin(), made.end(), placed.object->section) == made.end())
        {
            std::string names;
            for (const std::string& name : made)
                names += (names.empty() ? "'" : ", '") + name + "'";
            SetError(error, placed.object->mark.Text() + ": object '" + placed.path + "' is of section '" + placed.object->section +
                                "', which the table's code does not make (it makes " + (names.empty() ? std::string("none") : names) + ")");
            return false;
        }
    return true;
}

bool ExtractDemoSubtree(const std::vector<DemoSceneNode>& nodes, int root, std::vector<DemoSceneNode>& out, std::string* error)
{
    out.clear();
    if (root < 0 || size_t(root) >= nodes.size())
    {
        SetError(error, "no node " + std::to_string(root) + " to take the nodes below");
        return false;
    }
    std::vector<int> newIndex(nodes.size(), -1);
    const std::vector<int> taken = DemoSubtreeOrder(nodes, root);
    for (size_t i = 0; i < taken.size(); ++i)
        newIndex[size_t(taken[i])] = int(i);
    for (int index : taken)
    {
        DemoSceneNode node = nodes[size_t(index)];
        if (index == root)
            node.parent = -1;
        std::string outside;
        RenumberDemoNode(node, [&](int other) {
            if (other >= int(nodes.size()) || newIndex[size_t(other)] < 0)
            {
                outside = nodes[size_t(index)].name + std::string(" refers to node ") + std::to_string(other) + " outside " +
                          nodes[size_t(root)].name;
                return -1;
            }
            return newIndex[size_t(other)];
        });
        if (!outside.empty())
        {
            SetError(error, outside);
            out.clear();
            return false;
        }
        out.push_back(std::move(node));
    }
    return true;
}
