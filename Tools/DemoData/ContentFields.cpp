// The content files' YAML layer: the only file of the builder that includes yaml-cpp. It reads a
// file into plain nodes with their places, and sets a component's fields by stored name onto the
// values its own transfer laid out.
#include "DemoData/ContentFields.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <istream>
#include <limits>
#include <map>
#include <mutex>
#include <set>
#include <streambuf>
#include <unordered_set>
#include <utility>

#include <yaml-cpp/eventhandler.h>
#include <yaml-cpp/exceptions.h>
#include <yaml-cpp/mark.h>
#include <yaml-cpp/parser.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "SerializedWriter/StoredValues.h"
#include "Transfer/TypeTree/TypeTree.h"

// A namespace of its own: batched builds compile this file together with the builder's others.
namespace content_fields
{
// Aliases let a small file name one node many times over; past this many nodes a file is refused
// rather than expanded without end.
constexpr size_t kMostContentNodes = 1'000'000;
// The largest content file read (the largest of ours are some tens of kilobytes).
constexpr size_t kLargestContentFile = 16u << 20;

// The result is false in each case, so a reader can report and fail in one `return`. `error` may
// be null, and then the text is dropped.
bool ContentError(std::string* error, const std::string& text)
{
    if (error)
        *error = text;
    return false;
}

// The place of a node of the file `in` names (its mark at the file's start), or `fallback` when the
// node has none.
ContentMark MarkOf(const YAML::Mark& mark, const ContentMark& in, const ContentMark& fallback)
{
    if (mark.line < 0)
        return fallback;
    ContentMark placed = in;
    placed.line = mark.line + 1;
    placed.column = mark.column + 1;
    return placed;
}

// A file's nodes built straight from the parser's events, in file order: the library makes no
// tree of its own (which took several times the nodes' own size for a file of many small values,
// such as a clip's keys). An alias stands for a copy of its anchor's value, each node of the copy
// counted as the file's own. The first fault found is kept and reported once the file is parsed
// whole, so a file that is not well-formed YAML names its parse error first, wherever it is.
class NodeBuilder final : public YAML::EventHandler
{
public:
    // The mark is held by reference and must outlive the builder, as it does in ReadContentText,
    // where it is declared first.
    explicit NodeBuilder(const ContentMark& file) : m_File(file) {}

    bool Finish(ContentNode& out, std::string* error)
    {
        // Meant for one call after the parser has returned, since it moves the root out. A text
        // without any value is no fault: it gives a null node at the file's start.
        if (m_Failed)
            return ContentError(error, m_Fault);
        if (!m_HasRoot)
        {
            out.kind = ContentNode::kNull;
            out.mark = m_File;
            return true;
        }
        out = std::move(m_Root);
        return true;
    }

    void OnDocumentStart(const YAML::Mark&) override {}
    void OnDocumentEnd() override {}
    void OnNull(const YAML::Mark& mark, YAML::anchor_t anchor) override { Leaf(mark, anchor, ContentNode::kNull, std::string()); }
    void OnScalar(const YAML::Mark& mark, const std::string&, YAML::anchor_t anchor, const std::string& value) override
    {
        Leaf(mark, anchor, ContentNode::kScalar, value);
    }
    void OnSequenceStart(const YAML::Mark& mark, const std::string&, YAML::anchor_t anchor, YAML::EmitterStyle::value) override
    {
        Open(mark, anchor, ContentNode::kList);
    }
    void OnMapStart(const YAML::Mark& mark, const std::string&, YAML::anchor_t anchor, YAML::EmitterStyle::value) override
    {
        Open(mark, anchor, ContentNode::kMap);
    }
    void OnSequenceEnd() override { Close(); }
    void OnMapEnd() override { Close(); }
    void OnAlias(const YAML::Mark&, YAML::anchor_t anchor) override;

private:
    // A list or mapping being read, with the anchor it is given (0: none).
    struct Frame
    {
        ContentNode node;
        YAML::anchor_t anchor = 0;
        // A mapping's keys once it has many (see AddKey).
        std::unordered_set<std::string> keys;
    };
    // An anchored value: where it stands (the index of each node on the way from the file's root;
    // values are only ever added after the ones before), its place as the parser gives it, and
    // whether it is still being read. A mapping's key holds its own value (a key is no item).
    struct Anchored
    {
        std::vector<size_t> path;
        YAML::Mark mark;
        bool open = false;
        bool key = false;
        ContentNode keyValue;
    };

    bool Fault(const std::string& text)
    {
        // From here on the event handlers return at once, so the stack of open nodes is no longer
        // kept in step and the first message cannot be replaced by a later one.
        m_Failed = true;
        m_Fault = text;
        return false;
    }
    bool Count(const ContentMark& parentMark)
    {
        // Counts values, whether a list, a mapping, a scalar or null; a mapping's keys are not
        // counted. The limit itself is still allowed and the next node fails.
        if (++m_Count > kMostContentNodes)
            return Fault(parentMark.Text() + ": the file expands to more than " + std::to_string(kMostContentNodes) + " nodes");
        return true;
    }
    // The innermost mapping when its next value is a key.
    ContentNode* KeyNext()
    {
        if (m_Open.empty())
            return nullptr;
        // A mapping's keys and items grow in turn. For `{a: 1, b: 2}` the counts are 0 and 0 at
        // `a` (a key is next), 1 and 0 at `1` (a value is next), then 1 and 1 at `b`, a key again.
        ContentNode& top = m_Open.back().node;
        return top.kind == ContentNode::kMap && top.keys.size() == top.items.size() ? &top : nullptr;
    }
    // The place the next value's own place falls back to: its key's, its list's, or the file's start.
    const ContentMark& ParentMark() const
    {
        if (m_Open.empty())
            return m_File;
        // Call this once KeyNext has returned null: a mapping on top then has a key waiting for
        // its value, so its last key mark exists and is the right one.
        const ContentNode& top = m_Open.back().node;
        return top.kind == ContentNode::kMap ? top.keyMarks.back() : top.mark;
    }
    // A node's place: an empty value ("count:" at a line's end) is marked where the next line
    // starts, so its key is the place to name.
    ContentMark Placed(const YAML::Mark& mark, ContentNode::Kind kind, const ContentMark& parentMark) const
    {
        ContentMark placed = MarkOf(mark, m_File, parentMark);
        if (kind == ContentNode::kNull && placed.line > parentMark.line)
            placed = parentMark;
        return placed;
    }
    // Where the next value stands: the index of each node on the way to it.
    std::vector<size_t> NextPath() const
    {
        // In `[a, [b, &x c]]` the outer list holds one item and the inner one also holds one when
        // `c` arrives, which makes the path 1, 1. The root's own path is empty.
        std::vector<size_t> path;
        for (const Frame& frame : m_Open)
            path.push_back(frame.node.items.size());
        return path;
    }
    void Register(YAML::anchor_t anchor, const YAML::Mark& mark, bool open)
    {
        if (anchor == YAML::NullAnchor)
            return;
        // This has to run before the node is placed or its frame is pushed, because NextPath takes
        // the present item counts as the indices the node will get.
        Anchored& anchored = m_Anchors[anchor];
        anchored.path = NextPath();
        anchored.mark = mark;
        anchored.open = open;
    }
    // A key of the innermost mapping, given once. Past a few keys they are looked up in a set: a
    // file of some megabytes may give one mapping a million keys, each checked against those before.
    bool AddKey(ContentNode& map, const std::string& key, const ContentMark& keyMark)
    {
        constexpr size_t kKeysSetFrom = 32;
        std::unordered_set<std::string>& keys = m_Open.back().keys;
        // Up to 32 keys are compared one by one. At the 33rd key the 32 before it are put into the
        // set, and from then on a failed insert is what reveals a repeated key.
        if (map.keys.size() == kKeysSetFrom)
            keys.insert(map.keys.begin(), map.keys.end());
        if (map.keys.size() >= kKeysSetFrom ? !keys.insert(key).second : map.Get(key) != nullptr)
            return Fault(keyMark.Text() + ": key '" + key + "' is given twice");
        map.keys.push_back(key);
        map.keyMarks.push_back(keyMark);
        return true;
    }
    // Receives finished nodes: with nothing open the node is the root, otherwise it becomes the
    // next item of the innermost list or mapping.
    void Place(ContentNode&& node)
    {
        if (m_Open.empty())
        {
            m_Root = std::move(node);
            m_HasRoot = true;
        }
        else
            m_Open.back().node.items.push_back(std::move(node));
    }
    void Leaf(const YAML::Mark& mark, YAML::anchor_t anchor, ContentNode::Kind kind, const std::string& text)
    {
        if (m_Failed)
            return;
        // One event can mean a key or a value, and the state of the innermost mapping decides.
        // Keys go to AddKey and are never placed as items.
        if (ContentNode* map = KeyNext())
        {
            const ContentMark keyMark = MarkOf(mark, m_File, map->mark);
            if (kind != ContentNode::kScalar)
            {
                Fault(keyMark.Text() + ": a key must be a plain name");
                return;
            }
            // An unanchored key is finished here. An anchored one has no path in the tree, so its
            // text is stored with the anchor for a later alias.
            if (!AddKey(*map, text, keyMark) || anchor == YAML::NullAnchor)
                return;
            Anchored& anchored = m_Anchors[anchor];
            anchored.key = true;
            anchored.mark = mark;
            anchored.keyValue.kind = kind;
            anchored.keyValue.text = text;
            return;
        }
        // The reference may lead into the open frames or the tree, so its last use comes before
        // Place, which can move them.
        const ContentMark& parentMark = ParentMark();
        if (!Count(parentMark))
            return;
        ContentNode node;
        node.kind = kind;
        node.text = text;
        node.mark = Placed(mark, kind, parentMark);
        Register(anchor, mark, false);
        Place(std::move(node));
    }
    void Open(const YAML::Mark& mark, YAML::anchor_t anchor, ContentNode::Kind kind)
    {
        if (m_Failed)
            return;
        if (ContentNode* map = KeyNext())
        {
            Fault(MarkOf(mark, m_File, map->mark).Text() + ": a key must be a plain name");
            return;
        }
        // As in Leaf, the parent's mark is a reference into the stack. It is read before the push
        // at the end, which may move the frames.
        const ContentMark& parentMark = ParentMark();
        if (!Count(parentMark))
            return;
        Frame frame;
        frame.node.kind = kind;
        frame.node.mark = Placed(mark, kind, parentMark);
        frame.anchor = anchor;
        // Registered as open until Close, so an alias met while the value is being read is
        // recognised as lying inside it.
        Register(anchor, mark, true);
        m_Open.push_back(std::move(frame));
    }
    void Close()
    {
        if (m_Failed)
            return;
        // The frame is taken off the stack first, so Place puts the finished node into its parent
        // and not into itself. A node thus reaches its parent's items at its end, not at its
        // start.
        Frame frame = std::move(m_Open.back());
        m_Open.pop_back();
        if (frame.anchor != YAML::NullAnchor)
            m_Anchors[frame.anchor].open = false;
        Place(std::move(frame.node));
    }
    // The anchored value (read whole) at `path`: through the lists and mappings still being read,
    // then through the values they hold.
    const ContentNode& At(const std::vector<size_t>& path) const
    {
        // Starts at the root, which is the bottom frame while anything is being read and m_Root
        // afterwards.
        const ContentNode* node = m_Open.empty() ? &m_Root : &m_Open.front().node;
        bool reading = !m_Open.empty();
        for (size_t depth = 0; depth < path.size(); ++depth)
        {
            // A node still being read is not yet among its parent's items, so its index equals the
            // parent's item count and it is found in the next frame. For `[[&a x, *a]]` the path
            // is 0, 0: the first step goes to the second frame, the last to that frame's item 0.
            if (reading && depth + 1 < m_Open.size() && node->items.size() == path[depth])
            {
                node = &m_Open[depth + 1].node;
                continue;
            }
            reading = false;
            node = &node->items[path[depth]];
        }
        return *node;
    }
    // The values below `from` copied below `to` (placed at `to.mark`), each counted.
    bool CopyBelow(const ContentNode& from, ContentNode& to)
    {
        // Keys and their marks are copied whole first, because the counting below names a
        // mapping's value by its key's mark. The copied values keep the places of the originals.
        to.keys = from.keys;
        to.keyMarks = from.keyMarks;
        to.items.resize(from.items.size());
        for (size_t i = 0; i < from.items.size(); ++i)
        {
            // Each node is counted before it is copied, so nested aliases that multiply stop at
            // the limit instead of filling memory first.
            if (!Count(from.kind == ContentNode::kMap ? to.keyMarks[i] : to.mark))
                return false;
            const ContentNode& item = from.items[i];
            ContentNode& copy = to.items[i];
            copy.kind = item.kind;
            copy.text = item.text;
            copy.mark = item.mark;
            if (!CopyBelow(item, copy))
                return false;
        }
        return true;
    }

    const ContentMark& m_File;
    // The lists and mappings being read, outermost first.
    std::vector<Frame> m_Open;
    ContentNode m_Root;
    bool m_HasRoot = false;
    std::map<YAML::anchor_t, Anchored> m_Anchors;
    size_t m_Count = 0;
    bool m_Failed = false;
    std::string m_Fault;
};

void NodeBuilder::OnAlias(const YAML::Mark&, YAML::anchor_t anchor)
{
    if (m_Failed)
        return;
    // The parser refuses an alias of no anchor before it is reported.
    const Anchored& anchored = m_Anchors.at(anchor);
    // The value may be of any kind, and one that is still open is found as well, as it stands so
    // far. It is refused below before anything is copied.
    const ContentNode& value = anchored.key ? anchored.keyValue : At(anchored.path);
    if (ContentNode* map = KeyNext())
    {
        // A key given by an alias is named by the place of the anchored value, and so is a copied
        // value further down.
        const ContentMark keyMark = MarkOf(anchored.mark, m_File, map->mark);
        // A mapping or list cannot be a key, whether it is given directly or through an alias.
        if (anchored.open || value.kind != ContentNode::kScalar)
            Fault(keyMark.Text() + ": a key must be a plain name");
        else
            AddKey(*map, value.text, keyMark);
        return;
    }
    const ContentMark parentMark = ParentMark();
    if (!Count(parentMark))
        return;
    // An alias within the value it names (`&me [*me]`) would stand for a tree without end.
    if (anchored.open)
    {
        Fault(parentMark.Text() + ": an alias here names a value that holds it, which has no end");
        return;
    }
    // The copy is finished apart from the tree before it is placed: `value` refers into the tree,
    // and adding an item may move what it refers to.
    ContentNode copy;
    copy.kind = value.kind;
    copy.text = value.text;
    copy.mark = Placed(anchored.mark, value.kind, parentMark);
    if (CopyBelow(value, copy))
        Place(std::move(copy));
}

// The bytes of a text read as a stream, without a copy.
class TextBuffer final : public std::streambuf
{
public:
    explicit TextBuffer(const std::string& text)
    {
        // A stream buffer takes non-const pointers even for reading. Just the get area is set, so
        // nothing is written through them. The text must live as long as the buffer.
        char* begin = const_cast<char*>(text.data());
        setg(begin, begin, begin + text.size());
    }
};

// ---- The scene's tree

bool Unknown(const ContentNode& map, std::initializer_list<const char*> known, const char* what, std::string* error)
{
    // The answer is true when a key is unknown, the reverse of the readers here. ContentError
    // returns false, hence the `!` in front of it.
    for (size_t i = 0; i < map.keys.size(); ++i)
    {
        bool found = false;
        for (const char* name : known)
            found = found || map.keys[i] == name;
        if (!found)
            return !ContentError(error, map.keyMarks[i].Text() + ": " + what + " has no key '" + map.keys[i] + "'");
    }
    return false;
}

bool ScalarText(const ContentNode* node, const ContentMark& at, const char* what, std::string& out, std::string* error)
{
    // A missing node is reported at `at`, usually the mapping that should hold it, and a present
    // one at its own place. An empty text such as `name: ""` counts as missing, so callers can
    // take an empty string to mean "not given".
    if (!node || node->kind != ContentNode::kScalar || node->text.empty())
        return ContentError(error, (node ? node->mark : at).Text() + ": " + what);
    out = node->text;
    return true;
}

// With `take`, the file's nodes are the reader's to take: each object's and component's fields are
// moved out of them, not copied.
bool ReadObject(const ContentNode& node, ContentObject& out, bool take, std::string* error);

bool ReadObjects(const ContentNode* list, std::vector<ContentObject>& out, const char* key, bool take, std::string* error)
{
    // A missing or empty list is valid and leaves `out` as it is. `children:` with nothing after
    // it therefore reads like no children.
    if (!list || list->kind == ContentNode::kNull)
        return true;
    if (list->kind != ContentNode::kList)
        return ContentError(error, list->mark.Text() + ": '" + key + "' must be a list of objects");
    // Sized once, so each object is read in place with no moves in between.
    out.resize(list->items.size());
    for (size_t i = 0; i < out.size(); ++i)
        if (!ReadObject(list->items[i], out[i], take, error))
            return false;
    return true;
}

bool ReadFields(const ContentNode* node, ContentNode& out, bool take, std::string* error)
{
    // Without fields `out` is left untouched, which OverlayObjects and ApplyContentFields can tell
    // from a mapping by its kind.
    if (!node || node->kind == ContentNode::kNull)
        return true;
    if (node->kind != ContentNode::kMap)
        return ContentError(error, node->mark.Text() + ": 'fields' must be a mapping of field names to values");
    // The nodes taken are the caller's own (ReadContentScene's root given to be taken).
    if (take)
        out = std::move(const_cast<ContentNode&>(*node));
    else
        out = *node;
    return true;
}

bool ReadComponent(const ContentNode& node, ContentComponent& out, bool take, std::string* error)
{
    // The place is set before any check, so it is known however the reading ends.
    out.mark = node.mark;
    if (node.kind != ContentNode::kMap)
        return ContentError(error, node.mark.Text() + ": a component must be a mapping with 'class' or 'script'");
    if (Unknown(node, {"class", "script", "code", "assembly", "enabled", "when", "fields"}, "a component", error))
        return false;
    const ContentNode* className = node.Get("class");
    const ContentNode* script = node.Get("script");
    const ContentNode* code = node.Get("code");
    // With neither of the two, and no 'code', the class branch below reports the missing name.
    if (className && script)
        return ContentError(error, node.mark.Text() + ": a component has 'class' or 'script', not both");
    // The entry count enforces that: `code` alone is 1 item and `code` with `fields` is 2. A
    // `when` beside them makes 3 and is refused, as is `class` with `code`, which makes 2 where 1
    // is expected.
    if (code)
    {
        // The code part makes its components whole, from the values its fields give it: nothing
        // else of a component is read for it.
        if (node.items.size() != (node.Get("fields") ? 2u : 1u))
            return ContentError(error, node.mark.Text() + ": a 'code' component names the builder's code part and its fields alone");
        return ScalarText(code, node.mark, "'code' must name a code part of the builder", out.code, error) &&
               ReadFields(node.Get("fields"), out.fields, take, error);
    }
    if (script)
    {
        if (!ScalarText(script, node.mark, "a script component needs its class name ('script: NAME')", out.script, error))
            return false;
        // Without an 'assembly' key a later fault about the assembly points at the component as a
        // whole.
        out.assemblyMark = node.mark;
        if (const ContentNode* assembly = node.Get("assembly"))
        {
            if (!ScalarText(assembly, node.mark, "'assembly' must name an assembly", out.assembly, error))
                return false;
            out.assemblyMark = assembly->mark;
        }
    }
    else
    {
        if (!ScalarText(className, node.mark, "a component needs its class ('class: NAME') or script ('script: NAME')", out.className, error))
            return false;
        if (node.Get("assembly") || node.Get("enabled"))
            return ContentError(error, node.mark.Text() + ": 'assembly' and 'enabled' belong to script components");
    }
    if (const ContentNode* enabled = node.Get("enabled"))
    {
        // The exact words are required; `yes`, `True` or `1` are refused instead of being guessed
        // at.
        if (enabled->kind != ContentNode::kScalar || (enabled->text != "true" && enabled->text != "false"))
            return ContentError(error, enabled->mark.Text() + ": 'enabled' must be true or false");
        out.enabled = enabled->text == "true";
    }
    if (const ContentNode* when = node.Get("when"))
        if (!ScalarText(when, node.mark, "'when' must name an option of the builder", out.when, error))
            return false;
    return ReadFields(node.Get("fields"), out.fields, take, error);
}

bool ReadObject(const ContentNode& node, ContentObject& out, bool take, std::string* error)
{
    out.mark = node.mark;
    if (node.kind != ContentNode::kMap)
        return ContentError(error, node.mark.Text() + ": an object must be a mapping with its 'name'");
    if (Unknown(node, {"name", "create", "parent", "later-parent", "section", "fields", "components", "children"}, "an object", error))
        return false;
    // Both keys fill the same `parent` field, with `parentLater` telling them apart, so an object
    // can carry one of them. ReadScene later moves the object under the one named.
    if (node.Get("parent") && node.Get("later-parent"))
        return ContentError(error, node.mark.Text() + ": an object has 'parent' or 'later-parent', not both");
    if (const ContentNode* parent = node.Get("parent"))
    {
        if (!ScalarText(parent, node.mark, "'parent' must be the path of an earlier object", out.parent, error))
            return false;
        out.parentMark = parent->mark;
    }
    if (const ContentNode* parent = node.Get("later-parent"))
    {
        if (!ScalarText(parent, node.mark, "'later-parent' must be the path of a later object", out.parent, error))
            return false;
        out.parentMark = parent->mark;
        out.parentLater = true;
    }
    if (const ContentNode* section = node.Get("section"))
        if (!ScalarText(section, node.mark, "'section' must be the name of a place the builder's code makes objects at", out.section, error))
            return false;
    if (const ContentNode* create = node.Get("create"))
    {
        if (create->kind != ContentNode::kScalar || (create->text != "true" && create->text != "false"))
            return ContentError(error, create->mark.Text() + ": 'create' must be true or false");
        out.create = create->text == "true";
    }
    // A section's object is the table's (made at the code's place), a created one the file's own
    // after the table's objects: one object cannot be both.
    if (out.create && !out.section.empty())
        return ContentError(error, node.Get("section")->mark.Text() + ": 'section' is for an object the code's table makes at its place, " +
                                       "not one the file makes after the table's ('create: true')");
    if (!ScalarText(node.Get("name"), node.mark, "an object needs its name ('name: NAME')", out.name, error))
        return false;
    // Paths are split at '/' by ContentScene::Find and ObjectsAt, so a name such as "A/B" could
    // not be told from an object B under A.
    if (out.name.find('/') != std::string::npos)
        return ContentError(error, node.Get("name")->mark.Text() + ": an object's name cannot hold '/', which separates a path's names");
    // Taking the fields empties that one item but leaves the mapping's keys in place, so the
    // lookups of 'components' and 'children' below still work.
    if (!ReadFields(node.Get("fields"), out.fields, take, error))
        return false;
    // An empty `components:` is treated as absent, as with `children:`.
    if (const ContentNode* components = node.Get("components"); components && components->kind != ContentNode::kNull)
    {
        if (components->kind != ContentNode::kList)
            return ContentError(error, components->mark.Text() + ": 'components' must be a list");
        out.components.resize(components->items.size());
        for (size_t i = 0; i < out.components.size(); ++i)
            if (!ReadComponent(components->items[i], out.components[i], take, error))
                return false;
    }
    // Children are read by the same function one level down, so nesting in the file goes as deep
    // as recursion does.
    if (!ReadObjects(node.Get("children"), out.children, "children", take, error))
        return false;
    // A child stands under its object: a 'parent' of its own would be left unread.
    for (const ContentObject& child : out.children)
        if (!child.parent.empty())
            return ContentError(error, child.parentMark.Text() + ": 'parent' is for an entry of the file's top level, not one under another object");
    return true;
}

// ---- Fields onto stored values

bool IsLink(const std::string& name)
{
    for (const char* link : {"m_GameObject", "m_Component", "m_Father", "m_Children", "m_Script"})
        if (name == link)
            return true;
    return false;
}

const char* KindText(const ContentNode& node)
{
    switch (node.kind)
    {
    case ContentNode::kNull: return "nothing";
    case ContentNode::kScalar: return "a plain value";
    case ContentNode::kList: return "a list";
    default: return "a mapping";
    }
}

struct PlainType
{
    // A type has up to three names, and unused places are null.
    const char* names[3];
    bool floating;
    bool boolean;
    // The range a number must lie in to be stored, ends included. One wide type serves signed,
    // unsigned and floating types alike, so Plain has a single form of check.
    long double lowest;
    long double highest;
};

template<class T> constexpr PlainType Integer(const char* a, const char* b = nullptr, const char* c = nullptr)
{
    return {{a, b, c}, false, false, (long double)std::numeric_limits<T>::lowest(), (long double)std::numeric_limits<T>::max()};
}

// The stored plain types by the names transfers give them.
const PlainType kPlainTypes[] = {
    Integer<int32_t>("int", "SInt32"),
    Integer<uint32_t>("unsigned int", "UInt32"),
    Integer<int8_t>("SInt8", "char"),
    Integer<uint8_t>("UInt8"),
    Integer<int16_t>("SInt16", "short"),
    Integer<uint16_t>("UInt16", "unsigned short"),
    Integer<int64_t>("SInt64", "long long"),
    Integer<uint64_t>("UInt64", "unsigned long long"),
    {{"float"}, true, false, -(long double)std::numeric_limits<float>::max(), (long double)std::numeric_limits<float>::max()},
    {{"double"}, true, false, -(long double)std::numeric_limits<double>::max(), (long double)std::numeric_limits<double>::max()},
    {{"bool"}, false, true, 0, 1},
};

const PlainType* FindPlainType(const std::string& name)
{
    // The null check comes first because comparing a string with a null pointer is undefined.
    for (const PlainType& type : kPlainTypes)
        for (const char* typeName : type.names)
            if (typeName && name == typeName)
                return &type;
    return nullptr;
}

bool IsText(const StoredValue& value)
{
    // A text is a record of type "string" around one array, and Text is handed that inner array.
    return value.node->m_Type == "string" && value.items.size() == 1 && value.items[0].IsArray();
}

bool IsReference(const StoredValue& value)
{
    // The type name alone is not enough: both parts must be there, since Reference writes to them
    // without checking again.
    return value.node->m_Type.rfind("PPtr<", 0) == 0 && value.Field("m_FileID") && value.Field("m_PathID");
}

// A record that only wraps its array ("vector", "map", "set" and the like).
bool IsArrayRecord(const StoredValue& value)
{
    // A text can have this same shape, which is why Value asks IsText before it asks this.
    return !value.IsArray() && value.items.size() == 1 && value.items[0].IsArray() && value.items[0].node->m_Name == "Array";
}

template<class T> void StoreBytes(StoredValue& value, T number)
{
    // Copies from the number's first byte, so a 64-bit integer put into a narrower value keeps its
    // low bytes on a little-endian machine. A value wider than T keeps its remaining bytes as they
    // were.
    std::memcpy(value.bytes.data(), &number, std::min(value.bytes.size(), sizeof(T)));
}

struct FieldSetter
{
    // These are references to the caller's arguments, so a setter lives no longer than the call
    // that made it.
    const std::string& owner;
    const ContentReferenceResolver& resolve;
    std::string* error;
    const ContentElementStart& start;

    bool Fail(const ContentMark& at, const std::string& path, const std::string& message) const
    {
        // Produces text such as "level.yaml:12:7: field 'm_Size.x' of NAME: expects a number, not
        // 'wide'", so the file's place and the stored path are both named.
        return ContentError(error, at.Text() + ": field '" + path + "' of " + owner + ": " + message);
    }

    bool Value(const ContentNode& node, StoredValue& value, const std::string& path) const
    {
        // The order of the tests matters: text, references and array records are all records by
        // shape, so each is recognised before the general case. Reaching Record means that the
        // fields are addressed by name or by position.
        if (value.IsPlain())
            return Plain(node, value, path);
        if (value.IsArray())
            return List(node, value, path);
        if (IsText(value))
            return Text(node, value.items[0], path);
        if (IsReference(value))
            return Reference(node, value, path);
        if (IsArrayRecord(value))
            return List(node, value.items[0], path);
        return Record(node, value, path);
    }

    bool Plain(const ContentNode& node, StoredValue& value, const std::string& path) const
    {
        const std::string& typeName = value.node->m_Type;
        const PlainType* type = FindPlainType(typeName);
        // The byte count must agree with the type's declared size, so a value laid out otherwise
        // is refused before anything is copied into it.
        if (!type || value.bytes.size() != size_t(value.node->m_ByteSize))
            return Fail(node.mark, path, "its stored type '" + typeName + "' is not written from content");
        // A bool accepts these two words and nothing else, not even 0 or 1. The reverse is wider:
        // an integer field accepts true and false as 1 and 0, and a floating one refuses them.
        const bool isBoolText = node.kind == ContentNode::kScalar && (node.text == "true" || node.text == "false");
        if (type->boolean && !isBoolText)
            return Fail(node.mark, path, "expects true or false, not " + Quoted(node));
        if (node.kind != ContentNode::kScalar)
            return Fail(node.mark, path, std::string("expects a number, not ") + KindText(node));
        if (isBoolText)
        {
            if (type->floating)
                return Fail(node.mark, path, "expects a number, not " + node.text);
            StoreBytes<uint64_t>(value, node.text == "true" ? 1 : 0);
            return true;
        }
        const std::string& text = node.text;
        const char* begin = text.data();
        const char* end = begin + text.size();
        if (type->floating)
        {
            // Read as a double and checked against the field's own type: "1e40" is a valid double
            // but beyond the largest float, so it is refused for a float field instead of becoming
            // infinity.
            double number = 0;
            const auto [stop, status] = std::from_chars(begin, end, number);
            // Requiring the parse to stop at the end refuses trailing text such as "1.5m".
            if (status == std::errc::invalid_argument || stop != end || text.empty())
                return Fail(node.mark, path, "expects a number, not '" + text + "'");
            // from_chars accepts "inf" and "nan", and the finite check turns them away.
            if (status == std::errc::result_out_of_range || !std::isfinite(number) || number < double(type->lowest) || number > double(type->highest))
                return Fail(node.mark, path, text + " is out of the range of its type " + typeName);
            if (value.bytes.size() == 4)
                StoreBytes(value, float(number));
            else
                StoreBytes(value, number);
            return true;
        }
        // Integers: decimal, or hexadecimal after "0x" (masks read better so).
        const bool negative = !text.empty() && text[0] == '-';
        // The sign is taken off by hand, since the magnitude is parsed as unsigned. "-0x10"
        // becomes the digits "10" in base 16 and ends as -16.
        const char* digits = begin + (negative ? 1 : 0);
        int base = 10;
        // At least one digit must follow the prefix. A bare "0x" stays decimal, stops at the x and
        // is reported as no whole number.
        if (end - digits > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))
        {
            digits += 2;
            base = 16;
        }
        uint64_t magnitude = 0;
        const auto [stop, status] = std::from_chars(digits, end, magnitude, base);
        if (status == std::errc::invalid_argument || stop != end || digits == end)
            return Fail(node.mark, path, "expects a whole number, not '" + text + "'");
        const long double number = negative ? -(long double)magnitude : (long double)magnitude;
        // A magnitude beyond 64 bits leaves `magnitude` at 0, which would pass the range check, so
        // the status is tested as well. "0xFFFFFFFF" is 4294967295: accepted for an unsigned int,
        // refused for an int.
        if (status == std::errc::result_out_of_range || number < type->lowest || number > type->highest)
            return Fail(node.mark, path, text + " is out of the range of its type " + typeName);
        // Negating in unsigned arithmetic gives the two's complement pattern without overflow. For
        // "-128" in an SInt8 the 64-bit value ends in 0x80, the one byte that is stored.
        StoreBytes(value, negative ? uint64_t(0) - magnitude : magnitude);
        return true;
    }

    static std::string Quoted(const ContentNode& node)
    {
        return node.kind == ContentNode::kScalar ? "'" + node.text + "'" : KindText(node);
    }

    bool Text(const ContentNode& node, StoredValue& characters, const std::string& path) const
    {
        if (node.kind != ContentNode::kScalar)
            return Fail(node.mark, path, std::string("expects text, not ") + KindText(node));
        // The text's bytes are stored unchanged, so a character outside ASCII takes several of
        // them.
        if (characters.PackedElementSize() != 1)
            return Fail(node.mark, path, "its stored characters are not bytes");
        // Held packed: a text costs its bytes.
        characters.items.clear();
        characters.bytes.assign(node.text.begin(), node.text.end());
        return true;
    }

    bool List(const ContentNode& node, StoredValue& array, const std::string& path) const
    {
        if (node.kind != ContentNode::kList)
            return Fail(node.mark, path, std::string("expects a list, not ") + KindText(node));
        // Elements of one fixed size are held packed, each written to its bytes once given: a
        // list costs its elements' stored size.
        const bool packed = array.PackedElementSize() != 0;
        std::vector<uint8_t> elements;
        // The given list replaces the stored one whole; elements laid out before do not remain,
        // and an empty list leaves an empty array.
        array.items.clear();
        array.bytes.clear();
        for (size_t i = 0; i < node.items.size(); ++i)
        {
            // Each element begins from a new one, not from the previous, so a field left out of
            // one item does not take its neighbour's value.
            StoredValue element = array.NewElement();
            std::string why;
            // The caller may fill or refuse the element before the file's values go onto it. It is
            // given the list's path without an index, and what it sets stays wherever the item
            // names no such field.
            if (start && !start(path, element, &why))
                return Fail(node.items[i].mark, path, why);
            if (!Value(node.items[i], element, path + "[" + std::to_string(i) + "]"))
                return false;
            // A packed element is turned into bytes once its value is complete, and the element
            // itself is then dropped. Otherwise `elements` stays empty and the array holds its
            // items.
            if (packed)
                WriteStoredValue(element, elements);
            else
                array.items.push_back(std::move(element));
        }
        array.bytes.assign(elements.begin(), elements.end());
        return true;
    }

    bool Reference(const ContentNode& node, StoredValue& value, const std::string& path) const
    {
        ContentReference reference;
        if (node.kind == ContentNode::kMap)
        {
            // Each key is matched to its part of the reference, and an unknown key or an empty
            // name is a fault. Non-empty names let the checks below treat an empty string as "not
            // given".
            for (size_t i = 0; i < node.keys.size(); ++i)
            {
                const std::string& key = node.keys[i];
                std::string* target = key == "object" ? &reference.object : key == "component" ? &reference.component
                                                                          : key == "asset"     ? &reference.asset
                                                                          : key == "prefab"    ? &reference.prefab
                                                                                               : nullptr;
                if (!target)
                    return Fail(node.keyMarks[i], path, "a reference has no key '" + key + "' (object, component, asset or prefab)");
                if (node.items[i].kind != ContentNode::kScalar || node.items[i].text.empty())
                    return Fail(node.items[i].mark, path, "'" + key + "' must be a name");
                *target = node.items[i].text;
            }
            // Exactly one target is required. `{}` and `{component: NAME}` count 0, `{object: A,
            // asset: B}` counts 2, and each of them is refused here. `{asset: B, component: C}`
            // passes with 1 and is caught by the next check.
            if (int(!reference.object.empty()) + int(!reference.asset.empty()) + int(!reference.prefab.empty()) != 1)
                return Fail(node.mark, path, "a reference names an object, an asset or a prefab");
            if (!reference.component.empty() && reference.object.empty())
                return Fail(node.mark, path, "a reference's component belongs to an object");
        }
        else if (node.kind != ContentNode::kNull)
            return Fail(node.mark, path, "expects a reference ({object: PATH}, {asset: NAME}, {prefab: NAME} or null), not " + Quoted(node));
        // A null in the file keeps this 0, which is stored as no object.
        int32_t instanceID = 0;
        if (node.kind == ContentNode::kMap)
        {
            std::string why;
            // The stored type is passed on, so the resolver can judge the target by it. Without a
            // resolver the reference fails like one that names nothing.
            instanceID = resolve ? resolve(reference, value.node->m_Type, &why) : 0;
            if (instanceID == 0)
                return Fail(node.mark, path, why.empty() ? "the reference names nothing" : why);
            // A resolver answers 0 for a failure, so an intended empty reference needs this
            // separate value, which is then stored as 0.
            if (instanceID == kContentReferenceNone)
                instanceID = 0;
        }
        // As StoredBytesOf writes references: the instance ID, then a zero.
        StoredValue& fileID = *value.Field("m_FileID");
        StoredValue& pathID = *value.Field("m_PathID");
        StoreBytes(fileID, instanceID);
        std::fill(pathID.bytes.begin(), pathID.bytes.end(), 0);
        return true;
    }

    bool Record(const ContentNode& node, StoredValue& value, const std::string& path) const
    {
        // A record of plain numbers may be written as a list of them in field order.
        if (node.kind == ContentNode::kList)
        {
            // A record without any fields does not qualify, and neither does one holding a text,
            // list or record.
            bool plain = !value.items.empty();
            for (const StoredValue& item : value.items)
                plain = plain && item.IsPlain();
            if (!plain)
                return Fail(node.mark, path, "expects a mapping of its fields, not a list");
            // The count must match because values are assigned by position: a record of x, y and z
            // takes [1, 2, 3], and a list of two would leave z undecided.
            if (node.items.size() != value.items.size())
                return Fail(node.mark, path, "expects " + std::to_string(value.items.size()) + " numbers, not " + std::to_string(node.items.size()));
            for (size_t i = 0; i < node.items.size(); ++i)
                if (!Plain(node.items[i], value.items[i], Join(path, value.items[i].node->m_Name)))
                    return false;
            return true;
        }
        if (node.kind != ContentNode::kMap)
            return Fail(node.mark, path, std::string("expects a mapping of its fields, not ") + KindText(node));
        // A colour is one value: a channel left out would keep the class's default unseen.
        if (value.node->m_Type == "ColorRGBA")
            for (const StoredValue& channel : value.items)
                if (!node.Get(channel.node->m_Name))
                    return Fail(node.mark, path, "a colour gives each of its channels, and '" + channel.node->m_Name + "' is left out");
        // Fields the file does not name keep the value they already have, so a mapping states
        // differences from the defaults. Fields before a faulty one are already changed when the
        // fault is reported.
        for (size_t i = 0; i < node.keys.size(); ++i)
        {
            const std::string fieldPath = Join(path, node.keys[i]);
            StoredValue* field = value.Field(node.keys[i]);
            if (!field)
                return Fail(node.keyMarks[i], fieldPath, "no such stored field");
            // Link names are refused at the component's top level alone; deeper down a field of
            // the same name is ordinary data.
            if (path.empty() && IsLink(node.keys[i]))
                return Fail(node.keyMarks[i], fieldPath, "the file's tree gives the hierarchy's links");
            if (!Value(node.items[i], *field, fieldPath))
                return false;
        }
        return true;
    }

    static std::string Join(const std::string& path, const std::string& name) { return path.empty() ? name : path + "." + name; }
};
} // namespace content_fields

using namespace content_fields;

ContentMark::ContentMark(const std::string& fileName, int lineNumber, int columnNumber) : line(lineNumber), column(columnNumber)
{
    // The names of the files read, kept for the program's life (a few dozen).
    static std::mutex mutex;
    static std::set<std::string> names;
    const std::lock_guard<std::mutex> lock(mutex);
    // A set's elements stay where they are when others are added, so the pointer remains valid,
    // and equal names share one string. This keeps a mark small although each node has one. The
    // lock covers readers on several threads.
    file = &*names.insert(fileName).first;
}

const std::string& ContentMark::NoFile()
{
    // One string for the whole program, so a reference to it stays valid.
    static const std::string none;
    return none;
}

// Gives "name:line:column", the form in which faults throughout start.
std::string ContentMark::Text() const { return File() + ":" + std::to_string(line) + ":" + std::to_string(column); }

bool ContentFaultAt(std::string* error, const ContentMark& at, const std::string& text)
{
    return ContentError(error, at.Text() + ": " + text);
}

bool CheckContentKeys(const ContentNode& map, std::initializer_list<const char*> known, const std::string& what, std::string* error)
{
    return !Unknown(map, known, what.c_str(), error);
}

bool CheckContentMapping(const ContentNode& node, std::initializer_list<const char*> known, const std::string& what, std::string* error)
{
    // The kind is tested first because CheckContentKeys walks the keys, and a list or scalar
    // without keys would pass it unnoticed.
    if (node.kind != ContentNode::kMap)
        return ContentFaultAt(error, node.mark, what + " is a mapping");
    return CheckContentKeys(node, known, what, error);
}

bool ReadContentName(const ContentNode* node, const ContentMark& at, const std::string& what, std::string& out, std::string* error)
{
    // Unlike ScalarText this tells a missing name from one of the wrong kind, and it reports a
    // missing one at the null node if there is one, else at `at`.
    if (node == nullptr || node->kind == ContentNode::kNull)
        return ContentError(error, (node ? node->mark : at).Text() + ": " + what + " is missing");
    if (node->kind != ContentNode::kScalar || node->text.empty())
        return ContentError(error, node->mark.Text() + ": " + what + " expects a name, not " +
                                       (node->kind == ContentNode::kScalar ? std::string("''") : std::string(KindText(*node))));
    out = node->text;
    return true;
}

namespace content_fields
{
// A float is read as a float directly: the same float a literal of the text makes in code.
template<class T>
bool ReadContentNumber(const ContentNode* node, const ContentMark& at, const std::string& what, T& out, const char* kind, std::string* error)
{
    if (node == nullptr || node->kind == ContentNode::kNull)
        return ContentError(error, (node ? node->mark : at).Text() + ": " + what + " is missing");
    // A list or mapping is given an artificial parse failure below, so that wrong kinds and wrong
    // texts share one message.
    const char* begin = node->text.data();
    const char* end = begin + node->text.size();
    const auto [stop, status] =
        node->kind == ContentNode::kScalar ? std::from_chars(begin, end, out) : std::from_chars_result{begin, std::errc::invalid_argument};
    // The whole text must be the number. Hexadecimal is not read here, unlike in stored integer
    // fields: "0x10" stops after the 0 and is refused.
    if (status == std::errc::invalid_argument || stop != end || begin == end)
        return ContentError(error, node->mark.Text() + ": " + what + " expects " + kind + ", not " +
                                       (node->kind == ContentNode::kScalar ? "'" + node->text + "'" : std::string(KindText(*node))));
    // The conversion to double lets one finite check serve both types; for an int it always holds.
    if (status == std::errc::result_out_of_range || !std::isfinite(double(out)))
        return ContentError(error, node->mark.Text() + ": " + what + " " + node->text + " is out of the range of " + kind);
    return true;
}
} // namespace content_fields

bool ReadContentFloat(const ContentNode* node, const ContentMark& at, const std::string& what, float& out, std::string* error)
{
    return ReadContentNumber(node, at, what, out, "a number", error);
}

bool ReadContentInt(const ContentNode* node, const ContentMark& at, const std::string& what, int& out, std::string* error)
{
    return ReadContentNumber(node, at, what, out, "a whole number", error);
}

namespace content_fields
{
std::string BoundText(float bound)
{
    char text[32];
    // The shortest text that reads back as the same float, so a bound of 0.1f is shown as 0.1. No
    // terminating zero is written, hence the end pointer.
    const auto written = std::to_chars(text, text + sizeof(text), bound);
    return std::string(text, written.ptr);
}

std::string BoundText(int bound) { return std::to_string(bound); }

template<class T>
bool ReadContentNumberIn(const ContentNode* node, const ContentMark& at, const std::string& what, T low, T high, T& out, const char* kind,
                         std::string* error)
{
    // Read into a local, so `out` keeps its old value when the number is malformed or out of
    // bounds.
    T number{};
    if (!ReadContentNumber(node, at, what, number, kind, error))
        return false;
    // A bound at the end of the type's range is no bound: the fault names the other alone.
    const bool openBelow = low == std::numeric_limits<T>::lowest(), openAbove = high == std::numeric_limits<T>::max();
    // With a low bound of 0 and no upper one, -3 is reported as "is -3, below 0". With bounds 0
    // and 1, a 2 is "outside 0 to 1".
    const std::string range = openAbove ? "below " + BoundText(low) : openBelow ? "above " + BoundText(high)
                                                                                : "outside " + BoundText(low) + " to " + BoundText(high);
    // Both bounds belong to the range.
    if (!(number >= low && number <= high))
        return ContentError(error, node->mark.Text() + ": " + what + " is " + node->text + ", " + range);
    out = number;
    return true;
}
} // namespace content_fields

bool ReadContentFloatIn(const ContentNode* node, const ContentMark& at, const std::string& what, float low, float high, float& out,
                        std::string* error)
{
    return ReadContentNumberIn(node, at, what, low, high, out, "a number", error);
}

bool ReadContentIntIn(const ContentNode* node, const ContentMark& at, const std::string& what, int low, int high, int& out, std::string* error)
{
    return ReadContentNumberIn(node, at, what, low, high, out, "a whole number", error);
}

bool ReadContentFloats(const ContentNode* node, const ContentMark& at, const std::string& what, float* out, size_t count, std::string* error)
{
    if (node == nullptr || node->kind == ContentNode::kNull)
        return ContentError(error, (node ? node->mark : at).Text() + ": " + what + " is missing");
    // The count has to be exact, so a short list never leaves some of the caller's floats unset
    // without a fault.
    if (node->kind != ContentNode::kList || node->items.size() != count)
        return ContentError(error, node->mark.Text() + ": " + what + " expects a list of " + std::to_string(count) + " numbers");
    // Values are written as they are read: a fault in `what[2]` leaves the first two already
    // stored.
    for (size_t i = 0; i < count; ++i)
        if (!ReadContentFloat(&node->items[i], node->mark, what + "[" + std::to_string(i) + "]", out[i], error))
            return false;
    return true;
}

ContentNode ContentText(const std::string& text)
{
    ContentNode node;
    node.kind = ContentNode::kScalar;
    node.text = text;
    return node;
}

ContentNode ContentList(std::vector<ContentNode> items)
{
    ContentNode list;
    list.kind = ContentNode::kList;
    list.items = std::move(items);
    return list;
}

// 17 digits of the float's double.
ContentNode ContentFloat(float value)
{
    char text[32];
    // Enough digits for the value to come back unchanged: 0.1f is written as 0.10000000149011612,
    // which Plain reads as a double and narrows to the same float.
    std::snprintf(text, sizeof(text), "%.17g", double(value));
    return ContentText(text);
}

ContentNode ContentMapping(const std::vector<std::pair<std::string, ContentNode>>& entries)
{
    ContentNode node;
    node.kind = ContentNode::kMap;
    // The order of the entries is kept, and a repeated key is not refused here; Get would find the
    // first.
    for (const auto& [key, item] : entries)
    {
        node.keys.push_back(key);
        // An empty mark for each key keeps the three lists the same length, which the readers rely
        // on when they name a key's place. CallProcedure sets the real place later.
        node.keyMarks.emplace_back();
        node.items.push_back(item);
    }
    return node;
}

namespace content_fields
{
// Every node of a procedure's value (and each key) at the place of the mapping it replaces.
void PlaceContent(ContentNode& node, const ContentMark& mark)
{
    node.mark = mark;
    // Made nodes come without a place in any file. With the call's mark, a later fault in a made
    // value points at the line that asked for it.
    for (ContentMark& keyMark : node.keyMarks)
        keyMark = mark;
    for (ContentNode& item : node.items)
        PlaceContent(item, mark);
}
} // namespace content_fields

namespace content_fields
{
// The value the procedure a call `{KEY: NAME}` names makes, placed where the call stands; false
// with the call's place when it is not a name alone or no procedure has that name.
bool CallProcedure(const ContentNode& call, const char* key, const ContentProcedures& procedures, ContentNode& out, std::string* error)
{
    // Callers have already found `key` in the call, so this is never null.
    const ContentNode* name = call.Get(key);
    // Any key beside the call is refused, since the made value replaces the whole mapping and the
    // other key would be lost.
    if (call.keys.size() != 1 || name->kind != ContentNode::kScalar)
        return ContentError(error, call.mark.Text() + ": '" + key + "' takes the name of a procedure alone");
    const auto procedure = procedures.find(name->text);
    if (procedure == procedures.end())
    {
        // Lists the known names in the message, so a misspelt one can be corrected from it.
        std::string known;
        for (const auto& [procedureName, make] : procedures)
            known += (known.empty() ? "" : ", ") + procedureName;
        return ContentError(error, name->mark.Text() + ": no procedural content '" + name->text + "' (the builder makes: " + known + ")");
    }
    out = procedure->second();
    PlaceContent(out, call.mark);
    return true;
}
} // namespace content_fields

bool ExpandContentProcedures(ContentNode& node, const ContentProcedures& procedures, std::string* error)
{
    // The call is copied first because `node` is both the call and the place for the result;
    // assigning the result would otherwise destroy the name and mark still in use. The made value
    // is returned as it is, without looking for calls inside it.
    if (node.Get("procedural") != nullptr)
        return content_fields::CallProcedure(ContentNode(node), "procedural", procedures, node, error);
    // A list's item `{procedural-items: NAME}` stands for the items of the list the procedure makes.
    for (size_t i = 0; node.kind == ContentNode::kList && i < node.items.size();)
    {
        if (node.items[i].Get("procedural-items") == nullptr)
        {
            ++i;
            continue;
        }
        ContentNode made;
        if (!content_fields::CallProcedure(node.items[i], "procedural-items", procedures, made, error))
            return false;
        // Checked while the call is still in the list, since the message needs its mark and name.
        if (made.kind != ContentNode::kList)
            return content_fields::ContentError(error, node.items[i].mark.Text() + ": '" + node.items[i].Get("procedural-items")->text +
                                                           "' makes no list of items");
        // For [a, CALL, b] and a procedure making x, y and z, the call at 1 is removed and the
        // list becomes [a, x, y, z, b]. A procedure that makes no items just removes the call.
        node.items.erase(node.items.begin() + std::ptrdiff_t(i));
        node.items.insert(node.items.begin() + std::ptrdiff_t(i), made.items.begin(), made.items.end());
        // Goes on behind the items put in (at 4 in that example), so a made item is not itself
        // taken as a 'procedural-items' call and the loop comes to an end.
        i += made.items.size();
    }
    // Runs after the splicing, so calls nested in the items put in are expanded as well. Scalars
    // have no items and end the recursion.
    for (ContentNode& item : node.items)
        if (!ExpandContentProcedures(item, procedures, error))
            return false;
    return true;
}

const ContentNode* ContentNode::Get(const std::string& key) const
{
    // Null for anything that is not a mapping, so callers can ask for a key before they check the
    // kind.
    if (kind != kMap)
        return nullptr;
    // The pointer returned leads into `items` and holds until that list changes. For a repeated
    // key the first one counts.
    for (size_t i = 0; i < keys.size(); ++i)
        if (keys[i] == key)
            return &items[i];
    return nullptr;
}

bool TakeContentField(ContentNode& fields, const std::string& key, ContentNode& value)
{
    // A false result means that the key was not there, and `value` is then unchanged.
    if (fields.kind != ContentNode::kMap)
        return false;
    for (size_t i = 0; i < fields.keys.size(); ++i)
    {
        if (fields.keys[i] != key)
            continue;
        value = std::move(fields.items[i]);
        // Item, key and mark are erased together, because the three lists are matched by index.
        fields.items.erase(fields.items.begin() + std::ptrdiff_t(i));
        fields.keys.erase(fields.keys.begin() + std::ptrdiff_t(i));
        // A mapping built in code may carry fewer marks than keys, so the mark is removed only if
        // it exists.
        if (i < fields.keyMarks.size())
            fields.keyMarks.erase(fields.keyMarks.begin() + std::ptrdiff_t(i));
        return true;
    }
    return false;
}

const ContentObject* ContentScene::Find(const std::string& path) const
{
    const std::vector<ContentObject>* level = &objects;
    const ContentObject* found = nullptr;
    size_t start = 0;
    while (start <= path.size())
    {
        // The path "A/B" is split into "A" (0 to 1) and "B" (2 to 3). After the last name `start`
        // is 4, past the size of 3, and the loop ends. An empty path or a trailing '/' asks for an
        // object with an empty name.
        const size_t slash = std::min(path.find('/', start), path.size());
        const std::string name = path.substr(start, slash - start);
        found = nullptr;
        // The first object of that name is taken and the search goes on below it alone. ObjectsAt
        // is the one to use when duplicates matter.
        for (const ContentObject& object : *level)
            if (object.name == name)
            {
                found = &object;
                break;
            }
        if (!found)
            return nullptr;
        level = &found->children;
        start = slash + 1;
    }
    return found;
}

namespace content_fields
{
// Every object at the path from `start` on (the objects of one name at each step, all of them).
void ObjectsAt(std::vector<ContentObject>& objects, const std::string& path, size_t start, std::vector<ContentObject*>& out)
{
    const size_t slash = std::min(path.find('/', start), path.size());
    const std::string name = path.substr(start, slash - start);
    for (ContentObject& object : objects)
        if (object.name == name)
        {
            // At the path's last name the object is a result; before that, each object of the name
            // is searched further. Two objects A that each hold a B therefore both contribute to
            // "A/B".
            if (slash == path.size())
                out.push_back(&object);
            else
                ObjectsAt(object.children, path, slash + 1, out);
        }
}

// The scene's objects (taken: moved into the family's) laid over the family's.
void OverlayObjects(std::vector<ContentObject>& family, std::vector<ContentObject>& scene)
{
    for (ContentObject& object : scene)
    {
        // Objects are matched by name among those of the same parent. One with no match is added
        // whole with everything below it; a matched one keeps the family's order number, place and
        // position.
        auto same = std::find_if(family.begin(), family.end(), [&object](const ContentObject& o) { return o.name == object.name; });
        if (same == family.end())
        {
            family.push_back(std::move(object));
            continue;
        }
        // The fields replace the family's as a whole and are not merged key by key, so a scene
        // that gives one field drops the others the family gave. No fields leave the family's
        // standing.
        if (object.fields.kind != ContentNode::kNull)
            same->fields = std::move(object.fields);
        if (!object.section.empty())
            same->section = std::move(object.section);
        for (ContentComponent& component : object.components)
        {
            // A component counts as the same when script and class name both agree, and it is then
            // replaced entirely, at the family's position in the list.
            auto given = std::find_if(same->components.begin(), same->components.end(), [&component](const ContentComponent& c) {
                return c.script == component.script && c.className == component.className;
            });
            if (given == same->components.end())
                same->components.push_back(std::move(component));
            else
                *given = std::move(component);
        }
        // The objects below are laid over each other by the same rules.
        OverlayObjects(same->children, object.children);
    }
}
} // namespace content_fields

void OverlayContentScene(ContentScene& family, const ContentScene& scene)
{
    // Works on a copy, so the caller's scene keeps its contents, which the other overload moves
    // out.
    OverlayContentScene(family, ContentScene(scene));
}

void OverlayContentScene(ContentScene& family, ContentScene&& scene)
{
    // The scene's own objects are made after every object of its family's file.
    size_t familyObjects = 0;
    // One past the highest order in the family. With orders 0 to 4 this is 5, and the scene's
    // objects 0, 1 and 2 become 5, 6 and 7. An empty family gives 0 and shifts nothing.
    for (const ContentPlacedObject& placed : ContentObjectsInMakingOrder(family))
        familyObjects = std::max(familyObjects, placed.object->order + 1);
    std::function<void(std::vector<ContentObject>&)> after = [&](std::vector<ContentObject>& objects) {
        for (ContentObject& object : objects)
        {
            object.order += familyObjects;
            after(object.children);
        }
    };
    // Renumbering happens before the overlay, while the scene's objects can still be told from the
    // family's.
    after(scene.objects);
    content_fields::OverlayObjects(family.objects, scene.objects);
    // Made objects are listed once for each path, so one that both sides make keeps the family's
    // entry.
    for (const ContentScene::Made& made : scene.created)
        if (std::none_of(family.created.begin(), family.created.end(), [&made](const ContentScene::Made& m) { return m.path == made.path; }))
            family.created.push_back(made);
}

std::vector<ContentPlacedObject> ContentObjectsInMakingOrder(const ContentScene& scene)
{
    // The entries point into `scene`, so they hold while it lives and its objects are not moved or
    // changed in number.
    std::vector<ContentPlacedObject> placed;
    std::function<void(const std::vector<ContentObject>&, const std::string&)> gather = [&](const std::vector<ContentObject>& objects,
                                                                                             const std::string& parent) {
        for (const ContentObject& object : objects)
        {
            // The path is built from where the object stands in the tree now, which can differ
            // from where it stood in the file once ReadScene has moved it.
            const std::string path = parent.empty() ? object.name : parent + "/" + object.name;
            placed.push_back({&object, path, parent});
            gather(object.children, path);
        }
    };
    gather(scene.objects, "");
    // Order numbers come from the file, not from the tree, so an object moved to another parent
    // keeps its turn. The sort is stable: objects with equal numbers stay in tree order, parents
    // ahead of children.
    std::stable_sort(placed.begin(), placed.end(),
                     [](const ContentPlacedObject& a, const ContentPlacedObject& b) { return a.object->order < b.object->order; });
    return placed;
}

ContentSections IndexContentSections(const ContentScene& scene)
{
    // Each object's section is its own or its parent's (a parent is placed before its children).
    std::map<std::string, std::string> sectionOf;
    ContentSections sections;
    for (const ContentPlacedObject& placed : ContentObjectsInMakingOrder(scene))
    {
        const auto parent = sectionOf.find(placed.parent);
        // An object's own section wins over its parent's. The reference may lead into `sectionOf`,
        // whose entries stay in place when others are added; the last branch supplies an empty
        // string that lives long enough.
        const std::string& own = !placed.object->section.empty() ? placed.object->section
                                 : parent != sectionOf.end()   ? parent->second
                                                               : placed.object->section;
        // Stored even when empty, so that the children inherit from this object and find its
        // entry.
        sectionOf[placed.path] = own;
        if (!own.empty())
        {
            sections.objects[own].push_back(placed);
            sections.sectioned.insert(placed.path);
        }
    }
    return sections;
}

bool ReadContentText(const std::string& text, const std::string& fileName, ContentNode& out, std::string* error)
{
    out = ContentNode();
    const ContentMark start(fileName, 1, 1);
    NodeBuilder builder(start);
    try
    {
        // The buffer, stream and parser refer to one another in this order, so they are declared
        // in it and `text` is not copied.
        TextBuffer buffer(text);
        std::istream stream(&buffer);
        YAML::Parser parser(stream);
        // Handles one document: anything after the first in the same text is not read. A text
        // without a document leaves the builder without a root.
        parser.HandleNextDocument(builder);
    }
    catch (const YAML::Exception& failure)
    {
        // A parse error is reported instead of a fault the builder noted earlier, since Finish is
        // not reached. An exception without a place is put at the file's start.
        return ContentError(error, MarkOf(failure.mark, start, start).Text() + ": " + failure.msg);
    }
    return builder.Finish(out, error);
}

bool ReadPlainFile(const std::string& path, size_t largest, std::string& bytes, std::string* why)
{
    bytes.clear();
    // Opened without waiting (a pipe's open would wait for a writer) and checked on the open file,
    // so the name cannot be pointed elsewhere between the check and the read.
    const int file = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (file < 0)
        return ContentError(why, "cannot be read");
    struct stat status = {};
    // The type and size are judged on the open descriptor. If the size is already too large the
    // loop below does not run at all.
    bool plain = ::fstat(file, &status) == 0 && S_ISREG(status.st_mode);
    bool fits = plain && uintmax_t(status.st_size) <= largest;
    // The size is read once more as the file is: one that grows as it is read is held to it too.
    char block[65536];
    while (fits)
    {
        const ssize_t count = ::read(file, block, sizeof(block));
        // A signal can interrupt a read before any byte arrives; that is no failure and the read
        // is repeated.
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
        {
            // Zero is the end of the file, and a negative count is a real error, which is reported
            // through the same flag.
            plain = count == 0;
            break;
        }
        bytes.append(block, size_t(count));
        // Checked after each block, so at most one block beyond the limit is ever held. After a
        // fault `bytes` may hold part of the file.
        fits = bytes.size() <= largest;
    }
    ::close(file);
    // The flag covers two faults, and the mode tells them apart: a plain file whose reading failed
    // "cannot be read", anything else is named as no plain file.
    if (!plain)
        return ContentError(why, S_ISREG(status.st_mode) ? "cannot be read" : "is not a plain file (a device, a pipe or a folder), which is not read");
    if (!fits)
        return ContentError(why, "is larger than " + std::to_string(largest) + " bytes, which is not read");
    return true;
}

bool ReadContentFile(const std::string& path, ContentNode& out, std::string* error)
{
    std::string text, why;
    // Faults before parsing have no line to name, so they carry the path alone.
    if (!ReadPlainFile(path, kLargestContentFile, text, &why))
        return ContentError(error, path + ": " + why);
    return ReadContentText(text, path, out, error);
}

namespace content_fields
{
// The assets of a file's nodes, each one's fields moved out of them: a file's fields may hold
// hundreds of thousands of nodes (a clip's keys), which a copy would hold twice.
bool TakeContentAssets(ContentNode& root, std::vector<ContentAsset>& out, std::string* error)
{
    out.clear();
    if (root.kind != ContentNode::kMap || root.Get("assets") == nullptr)
        return ContentError(error, root.mark.Text() + ": an assets file is a mapping with 'assets'");
    if (Unknown(root, {"assets"}, "an assets file", error))
        return false;
    // The root is the caller's to change, so removing the const that Get adds is allowed. It is
    // what lets the fields be moved out below.
    ContentNode& list = const_cast<ContentNode&>(*root.Get("assets"));
    if (list.kind != ContentNode::kList)
        return ContentError(error, list.mark.Text() + ": 'assets' must be a list");
    std::set<std::string> names;
    for (ContentNode& entry : list.items)
    {
        if (entry.kind != ContentNode::kMap)
            return ContentError(error, entry.mark.Text() + ": an asset is a mapping with 'name', 'class' and 'fields'");
        if (Unknown(entry, {"name", "class", "fields", "resource"}, "an asset", error))
            return false;
        ContentAsset asset;
        asset.mark = entry.mark;
        if (!ScalarText(entry.Get("name"), entry.mark, "an asset needs its 'name: NAME'", asset.name, error) ||
            !ScalarText(entry.Get("class"), entry.mark, "an asset needs its 'class: CLASS'", asset.className, error))
            return false;
        // Names are unique within one file, whatever the class, so two assets of different classes
        // cannot share one.
        if (!names.insert(asset.name).second)
            return ContentError(error, entry.mark.Text() + ": two assets are named '" + asset.name + "'");
        // No fields: the class's defaults.
        asset.fields.kind = ContentNode::kMap;
        // The empty mapping has the entry's place, so a later fault about fields that are not
        // there still points at the asset.
        asset.fields.mark = entry.mark;
        if (ContentNode* fields = const_cast<ContentNode*>(entry.Get("fields")); fields != nullptr && fields->kind != ContentNode::kNull)
        {
            if (fields->kind != ContentNode::kMap)
                return ContentError(error, fields->mark.Text() + ": 'fields' of asset '" + asset.name + "' must be a mapping of field names to values");
            // Leaves the entry's keys as they were, so 'resource' can still be looked up
            // afterwards.
            asset.fields = std::move(*fields);
        }
        if (const ContentNode* resource = entry.Get("resource"))
        {
            if (resource->kind != ContentNode::kScalar || (resource->text != "true" && resource->text != "false"))
                return ContentError(error, resource->mark.Text() + ": 'resource' of asset '" + asset.name + "' is true or false");
            asset.resource = resource->text == "true";
        }
        out.push_back(std::move(asset));
    }
    return true;
}
} // namespace content_fields

bool ReadContentAssets(const ContentNode& root, std::vector<ContentAsset>& out, std::string* error)
{
    // The root is const here, so a copy is made for the taking. Reading from a path avoids this
    // cost.
    ContentNode nodes = root;
    return content_fields::TakeContentAssets(nodes, out, error);
}

bool ReadContentAssetsFile(const std::string& path, const std::string& className, std::vector<ContentAsset>& out, std::string* error)
{
    ContentNode root;
    if (!ReadContentFile(path, root, error) || !content_fields::TakeContentAssets(root, out, error))
        return false;
    // Checked after all assets are read, so a fault in an entry's form is reported before a wrong
    // class. On a false result `out` may already hold assets.
    for (const ContentAsset& asset : out)
        if (asset.className != className)
            return ContentError(error, asset.mark.Text() + ": asset '" + asset.name + "' has class '" + asset.className + "', not " + className +
                                           " as every asset of this file");
    return true;
}

namespace content_fields
{
bool ReadScene(const ContentNode& root, ContentScene& out, bool take, std::string* error);
}

bool ReadContentScene(const ContentNode& root, ContentScene& out, std::string* error)
{
    // Copies the fields and leaves the root intact.
    return content_fields::ReadScene(root, out, false, error);
}

bool ReadContentScene(ContentNode&& root, ContentScene& out, std::string* error)
{
    // Moves the fields out, so the root is no longer complete afterwards. Inside the call the root
    // is a const reference again, and the `true` is what records that it may be emptied.
    return content_fields::ReadScene(root, out, true, error);
}

namespace content_fields
{
bool ReadScene(const ContentNode& root, ContentScene& out, bool take, std::string* error)
{
    out = ContentScene();
    if (root.kind != ContentNode::kMap)
        return ContentError(error, root.mark.Text() + ": a content file is a mapping with 'scene' or 'prefab' and 'objects'");
    if (Unknown(root, {"scene", "prefab", "objects"}, "a scene or prefab file", error))
        return false;
    const ContentNode* scene = root.Get("scene");
    const ContentNode* prefab = root.Get("prefab");
    // With neither key, ScalarText below gets a null node and reports that the name is missing.
    if (scene && prefab)
        return ContentError(error, root.mark.Text() + ": a file holds a scene or a prefab, not both");
    out.prefab = prefab != nullptr;
    if (!ScalarText(scene ? scene : prefab, root.mark, "a content file needs its 'scene: NAME' or 'prefab: NAME'", out.name, error))
        return false;
    if (!ReadObjects(root.Get("objects"), out.objects, "objects", take, error))
        return false;
    size_t order = 0;
    std::function<void(std::vector<ContentObject>&)> number = [&](std::vector<ContentObject>& objects) {
        for (ContentObject& object : objects)
        {
            // Numbers run depth first before anything is moved: A with child B, then C, get 0, 1
            // and 2. They record the file's order for the moves below and for
            // ContentObjectsInMakingOrder.
            object.order = order++;
            number(object.children);
        }
    };
    number(out.objects);
    // A top-level entry with `parent: PATH` moves under the object of that path, which the file
    // gives before it (so it is made first), keeping its own place in the making order; then one
    // with `later-parent: PATH` under the object the file gives after it (which may itself be an
    // entry moved by its `parent`).
    for (const bool later : {false, true})
        for (size_t i = 0; i < out.objects.size();)
        {
            // Entries for the other pass are stepped over. After a move `i` stays, because the
            // erase has brought the next entry to that index.
            if (out.objects[i].parent.empty() || out.objects[i].parentLater != later)
            {
                ++i;
                continue;
            }
            ContentObject object = std::move(out.objects[i]);
            // The object leaves the list before its parent is looked for, so a path can name
            // neither the object itself nor anything below it. It also means that the pointers
            // gathered next are not upset by the erase.
            out.objects.erase(out.objects.begin() + std::ptrdiff_t(i));
            std::vector<ContentObject*> given;
            // Paths are followed through the tree as it stands now, so an earlier move in the same
            // pass has already changed where an object is found.
            content_fields::ObjectsAt(out.objects, object.parent, 0, given);
            given.erase(std::remove_if(given.begin(), given.end(),
                                       [&object, later](const ContentObject* o) { return later ? o->order < object.order : o->order > object.order; }),
                        given.end());
            const char* const key = later ? "'later-parent'" : "'parent'";
            if (given.empty())
                return ContentError(error, object.parentMark.Text() + ": " + key + " names no object '" + object.parent + "' given " +
                                               (later ? "after '" : "before '") + object.name + "' in the file");
            // Two entries of one path are each made: the parent must be one object.
            if (given.size() > 1)
                return ContentError(error, object.parentMark.Text() + ": " + key + " of '" + object.name + "': " +
                                               ContentObjectShared(out, object.parent, given.size()));
            ContentObject* parent = given.front();
            // Added behind the children already there; its order number, not this position, says
            // when it is made.
            parent->children.push_back(std::move(object));
        }
    // The made objects in making order (the file's order): each with `create` and all below one.
    std::set<std::string> madePaths;
    // Making something also makes what it holds: if A has `create: true` and its child B says
    // nothing, "A" enters first and "A/B" follows because its parent is in the set.
    for (const ContentPlacedObject& placed : ContentObjectsInMakingOrder(out))
        if (placed.object->create || madePaths.count(placed.parent) != 0)
        {
            madePaths.insert(placed.path);
            out.created.push_back({placed.path, placed.object->mark});
        }
    return true;
}
} // namespace content_fields

std::string ContentObjectPlace(const ContentScene& content, const std::string& path)
{
    // A prefab's paths begin with its root object, so "Car/Wheel" gives "in prefab 'Car'".
    return content.prefab ? "in prefab '" + path.substr(0, path.find('/')) + "'" : "in the level";
}

std::string ContentObjectMissing(const ContentScene& content, const std::string& path)
{
    // A path without '/' is the prefab's root, and without that the prefab itself is missing, so
    // the message says so instead of naming an object.
    if (content.prefab && path.find('/') == std::string::npos)
        return "no prefab '" + path + "'";
    return "no object '" + path + "' " + ContentObjectPlace(content, path);
}

std::string ContentObjectShared(const ContentScene& content, const std::string& path, size_t count)
{
    return "path '" + path + "' names " + std::to_string(count) + " objects " + ContentObjectPlace(content, path) +
           ", so a reference to it is ambiguous";
}

void ContentPathIndex::Add(const std::string& path, size_t object)
{
    // Several objects may share a path and all of them are kept, in the order they were added, so
    // a caller can see that a path is ambiguous.
    m_Objects[path].push_back(object);
}

const std::vector<size_t>& ContentPathIndex::At(const std::string& path) const
{
    // An unknown path gives a reference to this empty list, so callers can loop or ask the size
    // without a test for null.
    static const std::vector<size_t> kNone;
    const auto found = m_Objects.find(path);
    return found == m_Objects.end() ? kNone : found->second;
}

bool CheckContentNamesTheLevel(const ContentScene& content, const std::function<bool(const std::string& path)>& hasObject,
                               const std::function<bool(const std::string& path, const ContentComponent& component)>& hasComponent,
                               std::string* error)
{
    // Depth first in file order, so the first fault named is the first in the file.
    std::function<bool(const std::vector<ContentObject>&, const std::string&)> check = [&](const std::vector<ContentObject>& objects,
                                                                                          const std::string& parent) {
        for (const ContentObject& object : objects)
        {
            const std::string path = parent.empty() ? object.name : parent + "/" + object.name;
            // The object is checked before its components, since the component test would have
            // nothing to look at.
            if (!hasObject(path))
                return ContentError(error, object.mark.Text() + ": " + ContentObjectMissing(content, path));
            // The message opens its quote in the branch chosen and closes it after the name.
            // 'code' is tested first, as such a component has neither script nor class, and an
            // empty script then means a class.
            for (const ContentComponent& component : object.components)
                if (!hasComponent(path, component))
                    return ContentError(error, component.mark.Text() + ": object '" + path + "' " + ContentObjectPlace(content, path) + " has no " +
                                                   (!component.code.empty()     ? "code part '" + component.code
                                                    : component.script.empty() ? "class '" + component.className
                                                                               : "script '" + component.script) +
                                                   "' written from its content file");
            // A fault below ends the whole walk, so `error` keeps the first one.
            if (!check(object.children, path))
                return false;
        }
        return true;
    };
    return check(content.objects, "");
}

bool ApplyContentFields(const ContentNode& fields, StoredValue& values, const std::string& owner, const ContentReferenceResolver& resolve,
                        std::string* error, const ContentElementStart& start)
{
    // Nothing given means nothing changed, so the values keep their defaults.
    if (fields.kind == ContentNode::kNull)
        return true;
    const FieldSetter setter{owner, resolve, error, start};
    // Refused here because Record would accept a list of numbers for a component made of plain
    // fields alone.
    if (fields.kind != ContentNode::kMap)
        return ContentError(error, fields.mark.Text() + ": the fields of " + owner + " are a mapping of field names to values");
    // The empty path marks the top level, where Record refuses the hierarchy's links, and it keeps
    // field paths in messages free of a leading dot. The values are changed in place, so after a
    // false result they may be partly written.
    return setter.Record(fields, values, "");
}
