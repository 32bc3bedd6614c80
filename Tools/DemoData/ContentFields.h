#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

struct StoredValue;

// Where a node stands in a content file, for errors ("file:line:col", counting from 1).
struct ContentMark
{
    ContentMark() = default;
    ContentMark(const std::string& fileName, int lineNumber, int columnNumber);
    // The file's name, one copy for every mark of it: a content tree holds a mark for each node
    // and key, and a scene's trees are copied and laid over each other many times as a folder is
    // written.
    const std::string& File() const { return file != nullptr ? *file : NoFile(); }
    const std::string* file = nullptr;
    int line = 0;
    int column = 0;
    std::string Text() const;

private:
    static const std::string& NoFile();
};

// A content node's text. A short one is held in place; a long one (a text of some megabytes a
// designer gives a title) is held once for every copy of its node: a file shared by many scenes
// is copied into each scene's content, and a copy per scene of such a text would need all the
// scenes' memory before the first is written.
class ContentString
{
public:
    ContentString() = default;
    ContentString(std::string text) { *this = std::move(text); }
    ContentString(const char* text) : ContentString(std::string(text)) {}
    ContentString& operator=(std::string text)
    {
        if (text.size() >= kSharedFrom)
            m_Shared = std::make_shared<const std::string>(std::move(text)), m_Own.clear();
        else
            m_Own = std::move(text), m_Shared.reset();
        return *this;
    }
    const std::string& str() const { return m_Shared ? *m_Shared : m_Own; }
    operator const std::string&() const { return str(); }
    bool empty() const { return str().empty(); }
    size_t size() const { return str().size(); }
    const char* data() const { return str().data(); }
    const char* c_str() const { return str().c_str(); }
    std::string::const_iterator begin() const { return str().begin(); }
    std::string::const_iterator end() const { return str().end(); }
    bool operator==(const std::string& other) const { return str() == other; }
    bool operator==(const char* other) const { return str() == other; }
    bool operator==(const ContentString& other) const { return str() == other.str(); }
    friend std::string operator+(const std::string& a, const ContentString& b) { return a + b.str(); }
    friend std::string operator+(const char* a, const ContentString& b) { return a + b.str(); }
    friend std::string operator+(const ContentString& a, const std::string& b) { return a.str() + b; }
    friend std::string operator+(const ContentString& a, const char* b) { return a.str() + b; }

private:
    static constexpr size_t kSharedFrom = 4096;
    std::string m_Own;
    std::shared_ptr<const std::string> m_Shared;
};

// One node of a content file as read: nothing (`null`, `~` or an empty value), a scalar's text, a
// list's items or a mapping's keys and values in file order, each with its place in the file.
struct ContentNode
{
    enum Kind { kNull, kScalar, kList, kMap };
    Kind kind = kNull;
    ContentString text;
    // A list's items, or a mapping's values (keys[i] names items[i]).
    std::vector<ContentNode> items;
    std::vector<std::string> keys;
    std::vector<ContentMark> keyMarks;
    ContentMark mark;
    // A mapping's value of that key; null when it has none (or is not a mapping).
    const ContentNode* Get(const std::string& key) const;
};

// A component of a content object: an engine class by its registered name or a script by its
// class name (and assembly), with its fields by stored name.
struct ContentComponent
{
    std::string className;
    std::string script;
    std::string assembly;
    // Where `assembly` is given (the component's place when it is not).
    ContentMark assemblyMark;
    bool enabled = true;
    // The builder option the component is written with ("authorization-request"); empty: always.
    std::string when;
    // The builder's code part of that name (`code: NAME`), which makes the object's components
    // that code makes best (data it computes, an avatar from the finished hierarchy), in a scene
    // made whole from content; empty for a class or script.
    std::string code;
    ContentNode fields;
    ContentMark mark;
};

// A game object of a content file with its own stored fields, its components and its children.
struct ContentObject
{
    std::string name;
    ContentNode fields;
    std::vector<ContentComponent> components;
    std::vector<ContentObject> children;
    ContentMark mark;
    // The object's place in the order a scene's objects are made: depth first in its file, the
    // objects a scene's own file adds after all of its family's.
    size_t order = 0;
    // The file makes the object (`create: true`), with its children, in a scene whose other
    // objects the builder's code makes.
    bool create = false;
    // The path of the object a top-level entry is made under (`parent: PATH`): an object given
    // earlier in the same file, so a scene's objects can be made in an order that is not depth
    // first (a parent's later children after other objects). Empty: as placed in the tree.
    std::string parent;
    ContentMark parentMark;
    // The parent is given later in the file (`later-parent: PATH`): the object is made at its own
    // place, before its parent, and moved under it once the parent is made, for a scene whose
    // written order has a child before its parent.
    bool parentLater = false;
    // The place in a node-table scene's order where the builder's code makes the object, with
    // those below it (`section: NAME`, named by that code): the objects of a section stand in the
    // table at the code's place, their components all the file's. Empty: the parent's section.
    std::string section;
};

// A scene's or a prefab's file: its name (the `scene:` or `prefab:` key) and its objects' tree.
struct ContentScene
{
    std::string name;
    bool prefab = false;
    std::vector<ContentObject> objects;
    // The objects the files make (`create: true` and those below them), each by its path with its
    // place in the file that makes it, in the order the files give them: each file in the order
    // read, depth first within it.
    struct Made
    {
        std::string path;
        ContentMark mark;
    };
    std::vector<Made> created;
    // The object at a path of names ("Rider/Back Wheel"); null when none has it.
    const ContentObject* Find(const std::string& path) const;
};

// An asset of a content file's `assets:` list: its name, its registered class by name and its
// fields by the names the class's stored form uses (set through its own transfer), and whether
// the project's resources list it by name (`resource: true`).
struct ContentAsset
{
    std::string name;
    std::string className;
    ContentNode fields;
    bool resource = false;
    ContentMark mark;
};
// The assets of a file's nodes (a mapping of `assets:` only), in file order. False with
// "file:line:col: message" for a key it does not know, an entry without its name or class, or
// a name two entries share.
bool ReadContentAssets(const ContentNode& root, std::vector<ContentAsset>& out, std::string* error);
// The assets of the file at `path`, every one of class `className` (a file holds one kind): false
// with "file:line:col: message" for a file that cannot be read or parsed, a fault ReadContentAssets
// names, or an entry of another class.
bool ReadContentAssetsFile(const std::string& path, const std::string& className, std::vector<ContentAsset>& out, std::string* error);

// Takes the value of `key` out of a mapping (its key, mark and value), for a field whose content
// form the builder reads itself before the others go through the class's transfer (a clip's
// samples, a font's face file). False, leaving `fields` as it is, when it has no such key.
bool TakeContentField(ContentNode& fields, const std::string& key, ContentNode& value);

// A fault of a content file at its place: sets "file:line:col: TEXT" (the place `at`) as the error
// and returns false.
bool ContentFaultAt(std::string* error, const ContentMark& at, const std::string& text);

// A record the builder reads itself from a content file (a source that is not an object's stored
// form, such as a terrain's or a navigation mesh's): a mapping's keys, and its numbers. False
// with "file:line:col: WHAT has no key 'KEY'" for a key of `map` not among `known`.
bool CheckContentKeys(const ContentNode& map, std::initializer_list<const char*> known, const std::string& what, std::string* error);
// A record that is a mapping of those keys only: false with "file:line:col: WHAT is a mapping" for
// another kind of node, or the fault CheckContentKeys names.
bool CheckContentMapping(const ContentNode& node, std::initializer_list<const char*> known, const std::string& what, std::string* error);
// The name at `node` (null: the value is missing, placed at `at`), named `what` in errors: false
// with "file:line:col: WHAT is missing" or "WHAT expects a name, not ..." for a value that is not
// a plain, non-empty text.
bool ReadContentName(const ContentNode* node, const ContentMark& at, const std::string& what, std::string& out, std::string* error);
// The number at `node` (null: the value is missing, placed at `at`), named `what` in errors: false
// with "file:line:col: WHAT ..." when it is missing, not a number (a whole number for the int), or
// not finite.
bool ReadContentFloat(const ContentNode* node, const ContentMark& at, const std::string& what, float& out, std::string* error);
bool ReadContentInt(const ContentNode* node, const ContentMark& at, const std::string& what, int& out, std::string* error);
// The number at `node` from `low` to `high`, read as ReadContentFloat and ReadContentInt read it:
// false with "file:line:col: WHAT is TEXT, outside LOW to HIGH" beyond them (each bound as the
// shortest text that reads back as it; "below LOW" or "above HIGH" when the other bound is the
// end of the type's range). A value the caller may leave out is its to check first.
bool ReadContentFloatIn(const ContentNode* node, const ContentMark& at, const std::string& what, float low, float high, float& out,
                        std::string* error);
bool ReadContentIntIn(const ContentNode* node, const ContentMark& at, const std::string& what, int low, int high, int& out, std::string* error);
// A list of exactly `count` numbers at `node`.
bool ReadContentFloats(const ContentNode* node, const ContentMark& at, const std::string& what, float* out, size_t count, std::string* error);

// Content values the builder's code makes where code is their natural form (the sprite table of
// an atlas the builder draws), each by its name.
using ContentProcedures = std::map<std::string, std::function<ContentNode()>>;
// A content node of text, and a mapping of such nodes by key, as a procedure builds its value.
ContentNode ContentText(const std::string& text);
ContentNode ContentMapping(const std::vector<std::pair<std::string, ContentNode>>& entries);
// A list node of the items, and a float as the text that reads back as the same float.
ContentNode ContentList(std::vector<ContentNode> items);
ContentNode ContentFloat(float value);
// Replaces each mapping `{procedural: NAME}` under `node` (a file's nodes as read) by the value the
// procedure of that name makes, placed where the mapping stands, so an error within it names the
// file's line. False with "file:line:col: no procedural content 'NAME' ..." for a name no
// procedure has, or when `procedural` is given more keys or no name. An item of a list that is
// `{procedural-items: NAME}` is replaced by the items of the list that procedure makes (false when
// it makes no list).
bool ExpandContentProcedures(ContentNode& node, const ContentProcedures& procedures, std::string* error);

// Reads a content file's text (named `fileName` in errors) into nodes; false with
// "file:line:col: message" when it is not well-formed YAML.
bool ReadContentText(const std::string& text, const std::string& fileName, ContentNode& out, std::string* error);
// The file at `path` (read only from a plain file of at most 16 MB: a device or a pipe would be
// read without end or wait for ever): false with "PATH: why" when it is none or cannot be read.
bool ReadContentFile(const std::string& path, ContentNode& out, std::string* error);
// The bytes of the plain file at `path`, of at most `largest` bytes: false with why not ("is not a
// plain file ...", "is larger than N bytes ...", "cannot be read") for a device, a pipe, a folder,
// a larger file or one that cannot be read.
bool ReadPlainFile(const std::string& path, size_t largest, std::string& bytes, std::string* why);
// A scene's or prefab's tree from a file's nodes; false with "file:line:col: message" for a key it
// does not know, a missing object name or a component without its class or script.
bool ReadContentScene(const ContentNode& root, ContentScene& out, std::string* error);
// The same from nodes the reader may take: the objects' and components' fields are moved out of
// them rather than copied.
bool ReadContentScene(ContentNode&& root, ContentScene& out, std::string* error);
// Lays a scene's own content file over the file of its family (the parts every scene of the
// family shares): an object the scene's file names that the family's does not is added, with its
// children (the objects it makes follow the family's); on an object both name, the scene's own fields (when it gives any) stand in for the
// family's, each component the scene's file gives stands in whole for the family's component of
// the same class (or script), the others are added, and the children combine the same way.
void OverlayContentScene(ContentScene& family, const ContentScene& scene);
// The same, the scene's content taken (moved into the family's) rather than copied.
void OverlayContentScene(ContentScene& family, ContentScene&& scene);
// A scene's objects in the order they are made (each after its parent), with their paths of names
// and their parents' ("" for a root).
struct ContentPlacedObject
{
    const ContentObject* object;
    std::string path;
    std::string parent;
};
std::vector<ContentPlacedObject> ContentObjectsInMakingOrder(const ContentScene& scene);
// A scene's sections found in one walk of its objects: each section's objects (`section: NAME` and
// those below it that name no section of their own) in making order, and
// the paths of the objects some section makes (its own or an ancestor's).
struct ContentSections
{
    std::map<std::string, std::vector<ContentPlacedObject>> objects;
    std::set<std::string> sectioned;
};
ContentSections IndexContentSections(const ContentScene& scene);

// A scene's objects by their paths of names, made once for the content's lookups by path: each
// path with the objects that have it, in the order added (two entries of one path are each made,
// so a path may name several).
class ContentPathIndex
{
public:
    void Add(const std::string& path, size_t object);
    // The objects at the path; empty when none has it.
    const std::vector<size_t>& At(const std::string& path) const;

private:
    std::map<std::string, std::vector<size_t>> m_Objects;
};

// Where an object of a content file stands, for errors: "in the level", or, in a prefab's file
// (whose roots are the prefabs), "in prefab 'ROOT'"; and the fault of a path that names nothing
// ("no object 'PATH' in the level", "no object 'PATH' in prefab 'ROOT'", "no prefab 'ROOT'").
std::string ContentObjectPlace(const ContentScene& content, const std::string& path);
std::string ContentObjectMissing(const ContentScene& content, const std::string& path);
// The fault of a reference to a path that several objects share, which cannot say which of them
// it means: "path 'PATH' names N objects in the level, so a reference to it is ambiguous".
std::string ContentObjectShared(const ContentScene& content, const std::string& path, size_t count);

// Whether every object and component of a content file names one of the level it is for: the
// level answers `hasObject(path)` and `hasComponent(path, component)`. False with
// "file:line:col: ..." naming the first that names nothing, which would otherwise be left out of
// the written data without a word (a misspelt object or script name).
bool CheckContentNamesTheLevel(const ContentScene& content, const std::function<bool(const std::string& path)>& hasObject,
                               const std::function<bool(const std::string& path, const ContentComponent& component)>& hasComponent,
                               std::string* error);

// A reference as a content file writes it: to nothing (all empty), to a game object of the same
// file by its path, to that object's component of a class (or its script of that name), or to an
// asset by name.
struct ContentReference
{
    std::string object;
    std::string component;
    std::string asset;
    // A resource prefab by name: its behaviour ({prefab: "HUD Atlas Reference"}).
    std::string prefab;
};
// The builder's answer for a reference a field of stored type `type` ("PPtr<Material>") makes: the
// object's instance ID, or 0 with why it names nothing in `why`, or kContentReferenceNone for a
// reference that names something the field is stored without (an object of the level a prefab
// taken from it lies outside: a prefab holds no reference into a scene). Instance IDs are even,
// so the odd -1 is none of them.
constexpr int32_t kContentReferenceNone = -1;
using ContentReferenceResolver = std::function<int32_t(const ContentReference&, const std::string& type, std::string* why)>;

// The start of an element a content list adds to the array field at `path` ("a.b[1].c"): it comes
// laid out by the array's element node, every plain value zero and every array empty, and the
// callback may give it the element class's initial values instead, so the fields the content
// leaves out take the class's defaults. False with why it cannot.
using ContentElementStart = std::function<bool(const std::string& path, StoredValue& element, std::string* why)>;

// Sets the fields a content mapping names onto `values` (a record laid out by its type tree, such
// as ReadObjectValues gives), each by its stored name; a field left out keeps its value. `owner`
// names the component in errors ("Transform", "script RiderController"). False with
// "file:line:col: field 'path' of owner: message" for a name the record does not store, a value of
// the wrong kind or out of the field's range, a reference that names nothing, or a hierarchy link
// (which the file's tree gives). Each element a list adds starts as `start` makes it (zeros
// without one).
bool ApplyContentFields(const ContentNode& fields, StoredValue& values, const std::string& owner, const ContentReferenceResolver& resolve,
                        std::string* error, const ContentElementStart& start = nullptr);
