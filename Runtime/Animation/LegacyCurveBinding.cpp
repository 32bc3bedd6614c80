/*
 * Resolves animation curve keys, each a path, class, script and attribute, to concrete targets
 * under a root transform, then writes float values to those targets. CurveTargetTable numbers keys
 * in insertion order, and that number is the key's index in the array of bound records, so table
 * and array must change together. Init must come before the first Insert; then BindAll fills the
 * records, RemoveUnboundTargets compacts both sides, and SetBoundFloatValue writes through a
 * record, followed by AwakeAfterDirectWrite for kinds written straight into memory. The binder
 * keeps two things between calls: one type tree per class and a sorted list of the transforms
 * driven by curves.
 */
#include "Animation/LegacyCurveBinding.h"

#include "AnimationBinding/AnimationBinding.h"

#include "GfxDevice/FastPropertyName.h"
#include "Meshes/Mesh.h"
#include "Renderers/Renderer.h"
#include "Renderers/SkinnedMeshRenderer.h"
#include "Scene/GameObject.h"
#include "Scene/Transform.h"
#include "Serialization/Copy/CopySerializedState.h"
#include "Shaders/Material.h"
#include "Transfer/TypeTree/TypeTree.h"

#include "Foundation/Memory/Allocation.h"
#include "Foundation/Utilities/RuntimeInitialize.h"

#include <sparsehash/dense_hash_map>

#include <algorithm>
#include <climits>
#include <cstring>

namespace
{
// An allocator of the calling thread's temporary memory, in the form the hash map asks for.
template<class T>
class CurveTargetAllocator
{
public:
    typedef T value_type;
    typedef T* pointer;
    typedef const T* const_pointer;
    typedef T& reference;
    typedef const T& const_reference;
    typedef size_t size_type;
    typedef ptrdiff_t difference_type;
    template<class U> struct rebind
    {
        typedef CurveTargetAllocator<U> other;
    };

    CurveTargetAllocator() = default;
    template<class U> CurveTargetAllocator(const CurveTargetAllocator<U>&) {}

    pointer allocate(size_type n)
    {
        // Alignment is at least 16 bytes, more if T asks for it. A failed allocation aborts in the
        // next lines, so the map never receives null.
        void* p = MallocWithLabel(n * sizeof(T), int(alignof(T) > 16 ? alignof(T) : 16), kMemTempAlloc, kAllocateOptionNone, "", __LINE__);
        if (!p)
            std::abort();
        return static_cast<pointer>(p);
    }
    void deallocate(pointer p, size_type) { FreeWithLabel(p, kMemTempAlloc); }
    size_type max_size() const { return size_type(-1) / sizeof(T); }
    // The allocator holds no state, so any instance may free what another allocated; the container
    // relies on this equality when it swaps or moves storage.
    template<class U> bool operator==(const CurveTargetAllocator<U>&) const { return true; }
    template<class U> bool operator!=(const CurveTargetAllocator<U>&) const { return false; }
};

struct CurveTargetKeyHash
{
    // The hash is read from the key, not computed here, so ComputeHash must have run on a key
    // before it is inserted or looked up.
    size_t operator()(const CurveTargetKey& key) const { return key.hash; }
};

struct CurveTargetKeyEqual
{
    bool operator()(const CurveTargetKey& a, const CurveTargetKey& b) const
    {
        // The hash is compared first, so a real key (hash 2 or more) never has its strings
        // compared with those of the empty or deleted marker. Class and script are not part of the
        // hash; keys differing only there collide and are told apart here.
        return a.hash == b.hash && a.classID == b.classID && a.script == b.script && std::strcmp(a.path, b.path) == 0 &&
               std::strcmp(a.attribute, b.attribute) == 0;
    }
};

// Each step shifts the hash by four bits, adds the sign-extended byte and folds the top four bits
// back into bits 4 to 7, so the result stays below 2^28. "ab" gives 97, then 97 * 16 + 98 = 1650;
// an empty string gives 0.
uint32_t CurveTargetStringHash(const char* text)
{
    uint32_t h = 0;
    for (const signed char* c = reinterpret_cast<const signed char*>(text); *c; ++c)
    {
        const uint32_t x = (h << 4) + uint32_t(int32_t(*c));
        const uint32_t g = x & 0xF0000000u;
        h = x ^ g ^ (g >> 24);
    }
    return h;
}

// Awake-from-load mode after an animated serialized field was written directly.
const int kDidWriteAnimatedField = 16;
// A property index has 24 bits in the kind word, bits 4 to 27. BindTarget refuses larger ones,
// which would spill into the component bits, and SetBoundFloatValue uses this limit minus one as
// its mask.
const uint32_t kCurvePropertyIDLimit = 1u << 24;

LegacyCurveBinder* gLegacyCurveBinder = nullptr;
RegisterRuntimeInitializeAndCleanup gLegacyCurveBinderHooks(&CreateLegacyCurveBinder, &DestroyLegacyCurveBinder, 0);

// A clip path names a transform at or below the animated root: no step up, no search from the
// top, plain ASCII names.
bool IsCurvePathBelowRoot(const char* path)
{
    if (path[0] == '/')
        return false;
    for (const char* c = path; *c; ++c)
        if (static_cast<unsigned char>(*c) >= 0x80)
            return false;
    // Only a segment that is exactly ".." is refused: "a/../b" fails while "a/..b" passes. An
    // empty path has no segments and passes; BindCurve takes it as the root itself.
    for (const char* segment = path; *segment;)
    {
        const char* end = std::strchr(segment, '/');
        const size_t length = end ? size_t(end - segment) : std::strlen(segment);
        if (length == 2 && segment[0] == '.' && segment[1] == '.')
            return false;
        if (!end)
            break;
        segment = end + 1;
    }
    return true;
}

} // namespace

// Splits an attribute into material index, property name, kind and component. "[2]._Color.g" gives
// index 2, "_Color", kBindMaterialColorOrVector and component 1; without a bracket the index is 0.
// The outputs may be partly written when it returns false.
bool ParseMaterialCurveAttribute(const char* attribute, int& materialIndex, std::string& property, int& kind, int& component)
{
    const char* name = attribute;
    materialIndex = 0;
    if (*name == '[')
    {
        if (!std::strchr(name, '.'))
            return false;
        // The sum is formed in 64 bits and clamped to INT_MAX after each digit, so a long run of
        // digits cannot overflow.
        long long index = 0;
        const char* c = name + 1;
        for (; *c >= '0' && *c <= '9'; ++c)
            index = std::min<long long>(index * 10 + (*c - '0'), INT_MAX);
        materialIndex = int(index);
        const char* close = std::strchr(name, ']');
        name = close ? close + 1 : c;
        if (*name == '.')
            ++name;
    }
    const char* dot = std::strchr(name, '.');
    component = 0;
    if (!dot)
    {
        // With no dot left, the whole remaining text is the property and the curve drives a single
        // float.
        property.assign(name);
        kind = kBindMaterialFloat;
        return true;
    }
    property.assign(name, size_t(dot - name));
    const char letter = dot[1];
    const size_t length = std::strlen(attribute);
    const char last = length ? attribute[length - 1] : '\0';
    kind = kBindMaterialColorOrVector;
    switch (letter)
    {
        case 'x': component = 0; break;
        case 'y': component = 1; break;
        case 'z': component = 2; break;
        case 'w': component = 3; break;
        case 'r':
            // Red is accepted only when 'r' ends the attribute: "_Color.r" passes, "_Tex.rotation"
            // does not.
            if (dot + 2 != attribute + length)
                return false;
            component = 0;
            break;
        case 'g': component = 1; break;
        case 'b': component = 2; break;
        case 'a': component = 3; break;
        // Scale and offset share one four-part value: 0 and 1 are scale x and y, 2 and 3 offset x
        // and y. The axis comes from the attribute's last character, so "_MainTex.offset.y" gives
        // component 3.
        case 's':
            kind = kBindMaterialScaleOffset;
            component = last == 'x' ? 0 : 1;
            break;
        case 'o':
            kind = kBindMaterialScaleOffset;
            component = last == 'x' ? 2 : 3;
            break;
        default: return false;
    }
    return true;
}

namespace
{
// Appends the root and then its descendants depth first; the recursion goes as deep as the
// hierarchy is nested.
void CollectHierarchy(const Transform& root, dynamic_array<const Transform*>& out)
{
    out.push_back(&root);
    for (int i = 0; i < root.GetChildCount(); ++i)
        if (const Transform* child = root.GetChild(i))
            CollectHierarchy(*child, out);
}
} // namespace

// ---- Keys and the table

void CurveTargetKey::ComputeHash()
{
    // Hashes 0 and 1 are reserved for the map's empty and deleted markers, so a key that would
    // land on them is raised to 2. Call this again after changing the path or the attribute.
    uint32_t h = CurveTargetStringHash(path) ^ 4u ^ CurveTargetStringHash(attribute);
    hash = h < 2 ? 2 : h;
}

// Maps each key to its record index. Its storage is temporary memory, so a table is meant for a
// short piece of work, not for keeping.
struct CurveTargetTable::Map
{
    google::dense_hash_map<CurveTargetKey, int, CurveTargetKeyHash, CurveTargetKeyEqual, CurveTargetAllocator<std::pair<const CurveTargetKey, int>>> entries;
};

CurveTargetTable::CurveTargetTable() : m_Map(ORBEL_NEW(Map, kMemTempAlloc)())
{
}

CurveTargetTable::~CurveTargetTable()
{
    ORBEL_DELETE(m_Map, kMemTempAlloc);
}

// The hash map requires its empty key before any other use, and its deleted key before an erase,
// which RemoveUnboundTargets performs. The markers differ from real keys by their hashes 0 and 1.
// Reserving for 1024 entries up front avoids early rehashing.
void CurveTargetTable::Init()
{
    CurveTargetKey empty;
    empty.hash = 0;
    m_Map->entries.set_empty_key(empty);
    m_Map->entries.clear();
    CurveTargetKey deleted;
    deleted.hash = 1;
    m_Map->entries.set_deleted_key(deleted);
    m_Map->entries.resize(1024);
}

// The current size becomes the new key's number. A key already present keeps its old one, because
// insert leaves an existing entry alone: inserting A, B, A returns 0, 1, 0.
int CurveTargetTable::Insert(const CurveTargetKey& key)
{
    const int next = int(m_Map->entries.size());
    return m_Map->entries.insert(std::make_pair(key, next)).first->second;
}

int CurveTargetTable::Find(const CurveTargetKey& key) const
{
    auto found = m_Map->entries.find(key);
    return found == m_Map->entries.end() ? -1 : found->second;
}

int CurveTargetTable::GetKeyCount() const
{
    return int(m_Map->entries.size());
}

// ---- The binder

void CreateLegacyCurveBinder()
{
    // The start-up hook and GetLegacyCurveBinder both come through here, so whichever runs first
    // creates the binder and the other finds it.
    if (!gLegacyCurveBinder)
        gLegacyCurveBinder = ORBEL_NEW(LegacyCurveBinder, kMemAnimation)();
}

void DestroyLegacyCurveBinder()
{
    ORBEL_DELETE(gLegacyCurveBinder, kMemAnimation);
    gLegacyCurveBinder = nullptr;
}

LegacyCurveBinder& GetLegacyCurveBinder()
{
    CreateLegacyCurveBinder();
    return *gLegacyCurveBinder;
}

LegacyCurveBinder::LegacyCurveBinder() : m_AnimatedTransforms(kMemAnimation)
{
}

LegacyCurveBinder::~LegacyCurveBinder()
{
    // The child nodes are released explicitly before the tree object that leads to them.
    for (auto& entry : m_TypeTrees)
    {
        entry.second->FreeChildren();
        ORBEL_DELETE(entry.second, kMemAnimation);
    }
    m_TypeTrees.clear();
}

// The tree is generated from the first object seen of a class and reused for the others, so
// callers may take only layout from it, such as byte offsets, never that first object's addresses.
// The binder owns the tree until its destructor.
const TypeTree* LegacyCurveBinder::CachedTypeTree(Object& object)
{
    const int classID = object.GetClassID();
    auto found = m_TypeTrees.find(classID);
    if (found != m_TypeTrees.end())
        return found->second;
    TypeTree* tree = ORBEL_NEW(TypeTree, kMemAnimation)();
    GenerateObjectTypeTree(object, *tree, 0);
    m_TypeTrees[classID] = tree;
    return tree;
}

// Tries the kinds of target in a fixed order: material property, active flag, custom binding,
// blend shape, serialized field; the first match wins. Success is told by the kind word, not by
// `address`, which stays null for several kinds.
bool LegacyCurveBinder::BindTarget(int classID, Object& object, const char* attribute, void*& address, uint32_t& kindWord)
{
    address = nullptr;
    kindWord = kUnboundCurve;
    if (classID == 21)
    {
        int materialIndex = 0;
        int kind = 0;
        int component = 0;
        std::string property;
        if (!ParseMaterialCurveAttribute(attribute, materialIndex, property, kind, component))
            return false;
        const FastPropertyName name(property.c_str());
        if (name.index < 0 || uint32_t(name.index) >= kCurvePropertyIDLimit)
            return false;
        // Component in bits 28 and up, property index in bits 4 to 27, kind in the low four.
        // Component 1 with property index 300 gives 0x100012C0 combined with the kind.
        kindWord = uint32_t(component) << 28 | uint32_t(name.index) << 4 | uint32_t(kind);
        // The address field carries the material index as a number here and must not be
        // dereferenced; SetBoundFloatValue casts it back. Index 0 therefore looks like a null
        // address on a valid target.
        address = reinterpret_cast<void*>(uintptr_t(materialIndex));
        return true;
    }
    if (classID == 1 && std::strcmp(attribute, "m_IsActive") == 0)
    {
        kindWord = kBindGameObjectActive;
        return true;
    }
    // A custom binding registered for the class that takes the attribute (a behaviour's enabled
    // flag) sets the value through its own operations.
    const AnimationBindingRegistry& registry = GetAnimationBindingRegistry();
    for (const AnimationBindingRegistry::Registration& registration : registry.GetRegistrations())
    {
        IAnimationBinding* custom = registration.classID == classID ? registry.GetCustomBinding(registration.customType) : nullptr;
        GenericBinding generic;
        if (custom && custom->MakeGenericBinding(attribute, false, generic))
        {
            // The custom type is stored instead of the binding's pointer; SetBoundFloatValue looks
            // the binding up again at each write.
            kindWord = uint32_t(registration.customType) << 4 | kBindCustom;
            return true;
        }
    }
    if (classID == SkinnedMeshRenderer::kClassID && std::strncmp(attribute, "blendShape.", 11) == 0)
    {
        Mesh* mesh = static_cast<SkinnedMeshRenderer&>(object).GetMesh();
        // Skips the 11 characters of "blendShape.". A missing mesh or unknown shape name gives -1,
        // and the attribute is then tried as a serialized field.
        const int index = mesh ? mesh->GetBlendShapeIndex(attribute + 11) : -1;
        if (index >= 0)
        {
            kindWord = uint32_t(index) << 4 | kBindBlendShape;
            return true;
        }
    }

    // A serialized field by its dotted path in the class's type tree (a script's own for
    // behaviours, made now and freed at the end).
    const bool script = classID == 114;
    const uint8_t* instance = nullptr;
    size_t instanceSize = 0;
    IScriptFieldTargets* scripts = GetScriptFieldTargets();
    if (script && (!scripts || !scripts->GetManagedInstanceSpan(object, instance, instanceSize) || !instance))
        return false;
    TypeTree scriptTree;
    const TypeTree* tree = nullptr;
    if (script)
    {
        GenerateObjectTypeTree(object, scriptTree, 0);
        tree = &scriptTree;
    }
    else
        tree = CachedTypeTree(object);
    const TypeTree* node = FindTypeTreeNodeByPath(*tree, attribute);
    void* field = nullptr;
    // An offset of -1 means the field has no fixed place inside the native object; otherwise the
    // offset is applied to this object's own address, which is what lets one cached tree serve
    // many objects.
    if (node && node->m_ByteOffset != -1)
        field = reinterpret_cast<uint8_t*>(&object) + node->m_ByteOffset;
    else if (node && script && node->m_DirectPtr)
    {
        const uint8_t* direct = static_cast<const uint8_t*>(node->m_DirectPtr);
        // A script field is taken only if it starts within the behaviour's own managed instance; a
        // field stored elsewhere stays unbound.
        if (direct >= instance && size_t(direct - instance) < instanceSize)
            field = node->m_DirectPtr;
    }
    if (field)
    {
        const std::string& type = node->m_Type;
        // Only direct children of the root node count as the transform's whole position, scale or
        // rotation. A single float below one of them falls through to kBindFloat.
        if (classID == 4 && node->m_Parent == tree)
        {
            if (type == "Vector3f" && node->m_Name == "m_LocalPosition")
                kindWord = kBindTransformPosition;
            else if (type == "Vector3f" && node->m_Name == "m_LocalScale")
                kindWord = kBindTransformScale;
            else if (type == "Quaternionf" && node->m_Name == "m_LocalRotation")
                kindWord = kBindTransformRotation;
        }
        // A transform kind chosen above must survive, so the type tests run only when none was.
        if (kindWord != kUnboundCurve)
        {
        }
        else if (type == "float")
            kindWord = kBindFloat;
        else if (type == "bool" || (type == "UInt8" && (node->m_MetaFlag & 0x100)))
            kindWord = kBindFloatToBool;
        else if (type == "PPtr<Material>")
            kindWord = kBindMaterialReference;
        else if (type == "PPtr<Sprite>")
            kindWord = kBindSpriteReference;
        if (kindWord != kUnboundCurve)
            address = field;
    }
    // `node` and `type` point into this tree, so it can be freed only after their last use. The
    // address found points into the object or the script instance and outlives it.
    if (script)
        scriptTree.FreeChildren();
    return kindWord != kUnboundCurve;
}

bool LegacyCurveBinder::BindCurve(const CurveTargetKey& key, BoundCurveTarget& target, Transform& root)
{
    // The record is cleared first and filled only after every step has succeeded, so a failed key
    // leaves no stale object or address from an earlier binding.
    target.targetInstanceID = 0;
    target.targetAddress = nullptr;
    target.kindWord = 0;
    target.targetObject = nullptr;
    if (!IsCurvePathBelowRoot(key.path))
        return false;
    Transform* transform = key.path[0] ? root.FindByPath(key.path) : &root;
    if (!transform)
        return false;
    GameObject* gameObject = transform->GetGameObjectPtr();
    if (!gameObject)
        return false;
    Object* object = nullptr;
    // For class 21 the target object is the renderer holding the material, not the material, and
    // SetBoundFloatValue casts it accordingly. Class 114 needs a script to tell behaviours apart;
    // other positive classes take a component of that class or one derived from it.
    if (key.classID == 1)
        object = gameObject;
    else if (key.classID == 21)
        object = gameObject->FindComponentDerivedFrom(Renderer::kClassID);
    else if (key.classID == 114)
    {
        IScriptFieldTargets* scripts = GetScriptFieldTargets();
        object = scripts && key.script ? scripts->FindBehaviourWithScript(*gameObject, key.script) : nullptr;
    }
    else if (key.classID > 0)
        object = gameObject->FindComponentDerivedFrom(key.classID);
    if (!object)
        return false;
    void* address = nullptr;
    uint32_t kindWord = 0;
    if (!BindTarget(key.classID, *object, key.attribute, address, kindWord))
        return false;
    target.targetInstanceID = object->GetInstanceID();
    target.targetAddress = address;
    target.kindWord = kindWord;
    target.targetObject = object;
    return true;
}

// Binds each key of the table into the record with the key's number, rebuilds this hierarchy's
// marks, and reports the topmost driven transforms and the driven channels.
void LegacyCurveBinder::BindAll(CurveTargetTable& table, Transform& root, dynamic_array<BoundCurveTarget>& bound,
                                dynamic_array<Transform*>& topmost, int& channels)
{
    const uint32_t count = uint32_t(table.GetKeyCount());
    const uint32_t previous = bound.size();
    bound.resize_uninitialized(count);
    for (uint32_t i = previous; i < count; ++i)
        bound[i] = BoundCurveTarget();
    topmost.clear();
    channels = 0;

    // Forget the marks of this hierarchy.
    dynamic_array<const Transform*> hierarchy(kMemTempAlloc);
    CollectHierarchy(root, hierarchy);
    // Sorted by pointer so that each old mark can be tested with a binary search. Marks outside
    // this hierarchy are kept in their order, so several roots can share the list.
    std::sort(hierarchy.begin(), hierarchy.end());
    uint32_t kept = 0;
    for (uint32_t i = 0; i < m_AnimatedTransforms.size(); ++i)
        if (!std::binary_search(hierarchy.begin(), hierarchy.end(), m_AnimatedTransforms[i]))
            m_AnimatedTransforms[kept++] = m_AnimatedTransforms[i];
    m_AnimatedTransforms.resize_uninitialized(kept);

    for (const auto& entry : table.m_Map->entries)
    {
        BoundCurveTarget& target = bound[uint32_t(entry.second)];
        // The binding attempt comes first in the condition, so it runs for every key; only keys
        // bound with class 4 go on to mark a transform.
        if (!BindCurve(entry.first, target, root) || entry.first.classID != 4)
            continue;
        m_AnimatedTransforms.push_back(static_cast<Transform*>(target.targetObject));
        const char* attribute = entry.first.attribute;
        // Comparing prefixes makes "m_LocalPosition.x" count like the whole vector. The bits are 1
        // for position, 2 for rotation and 8 for scale, so position and scale together give 9.
        if (std::strncmp(attribute, "m_LocalRotation", 15) == 0)
            channels |= 2;
        else if (std::strncmp(attribute, "m_LocalPosition", 15) == 0)
            channels |= 1;
        else if (std::strncmp(attribute, "m_LocalScale", 12) == 0)
            channels |= 8;
    }
    // A transform with several curves was added once per curve. Sorting brings the duplicates
    // together for unique, and IsAnimatedTransform needs the order, so the walk below must come
    // after this.
    std::sort(m_AnimatedTransforms.begin(), m_AnimatedTransforms.end());
    m_AnimatedTransforms.resize_uninitialized(uint32_t(std::unique(m_AnimatedTransforms.begin(), m_AnimatedTransforms.end()) - m_AnimatedTransforms.begin()));

    // The driven transforms with no driven ancestor, in pre-order.
    dynamic_array<Transform*> pending(kMemTempAlloc);
    pending.push_back(&root);
    while (!pending.empty())
    {
        Transform* transform = pending.back();
        pending.resize_uninitialized(pending.size() - 1);
        if (IsAnimatedTransform(transform))
        {
            topmost.push_back(transform);
            continue;
        }
        // Children are pushed last to first so that the first is popped first. A driven transform
        // is not descended into: if A, its child B and A's sibling C are driven, the result is A,
        // C.
        for (int i = transform->GetChildCount() - 1; i >= 0; --i)
            if (Transform* child = transform->GetChild(i))
                pending.push_back(child);
    }
}

// Valid only while the list is sorted, which BindAll ensures before it first calls this. Only
// pointer values are compared.
bool LegacyCurveBinder::IsAnimatedTransform(const Transform* transform) const
{
    return std::binary_search(m_AnimatedTransforms.begin(), m_AnimatedTransforms.end(), transform);
}

// Drops unbound records and their keys and closes the gaps in order. With records 0 and 2 bound
// and 1 not, key 2 becomes 1 and key 1 is erased. Numbers obtained earlier from Insert or Find may
// be out of date afterwards.
void RemoveUnboundTargets(CurveTargetTable& table, dynamic_array<BoundCurveTarget>& bound)
{
    const uint32_t count = uint32_t(table.GetKeyCount());
    if (bound.size() == count)
    {
        // Nothing to drop unless some record stayed unbound.
        bool allBound = true;
        for (const BoundCurveTarget& target : bound)
            allBound = allBound && target.kindWord != kUnboundCurve;
        if (allBound)
            return;
    }
    if (count == 0)
    {
        bound = dynamic_array<BoundCurveTarget>(kMemDynamicArray);
        return;
    }
    dynamic_array<BoundCurveTarget> compacted(kMemDynamicArray);
    compacted.Reserve(count);
    dynamic_array<int> newIndex(kMemTempAlloc);
    newIndex.resize_initialized(bound.size(), -1);
    for (uint32_t i = 0; i < bound.size(); ++i)
        if (bound[i].kindWord != kUnboundCurve)
        {
            newIndex[i] = int(compacted.size());
            compacted.push_back(bound[i]);
        }
    auto& entries = table.m_Map->entries;
    // Erasing in this map only marks the bucket as deleted and leaves iterators valid, so the loop
    // can continue. A key numbered past the end of `bound` has no record and is erased too.
    for (auto it = entries.begin(); it != entries.end(); ++it)
    {
        const uint32_t old = uint32_t(it->second);
        const int renumbered = old < newIndex.size() ? newIndex[old] : -1;
        if (renumbered >= 0)
            it->second = renumbered;
        else
            entries.erase(it);
    }
    bound = std::move(compacted);
}

// Returns false when nothing was written. The plain float and bool kinds store through the raw
// address, so the object, or the script instance holding the field, must still be alive and in
// place.
bool SetBoundFloatValue(const BoundCurveTarget& target, float value)
{
    // Values within 0.001 of zero count as off: 0.0005 is off, while 0.5 and -1 are on.
    const bool on = value > 0.001f || value < -0.001f;
    switch (target.GetKind())
    {
        case kBindFloat: *static_cast<float*>(target.targetAddress) = value; return true;
        case kBindFloatToBool: *static_cast<uint8_t*>(target.targetAddress) = on ? 1 : 0; return true;
        case kBindBlendShape:
            static_cast<SkinnedMeshRenderer*>(target.targetObject)->SetBlendShapeWeight(int(target.kindWord >> 4), value);
            return true;
        case kBindGameObjectActive: static_cast<GameObject*>(target.targetObject)->SetActive(on); return true;
        case kBindCustom:
        {
            IAnimationBinding* custom = GetAnimationBindingRegistry().GetCustomBinding(int(target.kindWord >> 4));
            if (!custom)
                return false;
            BoundGenericValue bound;
            bound.binding = custom;
            bound.targetObject = target.targetObject;
            custom->SetFloat(bound, value);
            return true;
        }
        case kBindMaterialFloat:
        case kBindMaterialColorOrVector:
        case kBindMaterialScaleOffset:
        {
            Renderer* renderer = static_cast<Renderer*>(target.targetObject);
            const uintptr_t index = reinterpret_cast<uintptr_t>(target.targetAddress);
            // The index came from the attribute text and was not compared with the renderer's
            // material count when binding, so it is checked on each write.
            if (!renderer || index >= uintptr_t(renderer->GetMaterialCount()))
                return false;
            Material* material = renderer->GetInstantiatedMaterial(int(index));
            if (!material)
                return false;
            FastPropertyName name;
            // Undoes the packing from BindTarget: 0x100012C0 gives property index 300 and
            // component 1. The mask removes the component bits, while the component, being
            // topmost, needs only the shift.
            name.index = int((target.kindWord >> 4) & (kCurvePropertyIDLimit - 1));
            const int component = int(target.kindWord >> 28);
            if (target.GetKind() == kBindMaterialFloat)
                material->SetFloat(name, value);
            else if (target.GetKind() == kBindMaterialColorOrVector)
                material->SetColorComponent(name, component, value);
            else
                material->SetTextureScaleOffsetComponent(name, component, value);
            return true;
        }
        // Whole-transform and reference kinds end here, since one float cannot fill them.
        default: return false;
    }
}

// Only these two kinds bypass the object's setters, so only they need it told that its data
// changed. Call it after the value has been written.
void AwakeAfterDirectWrite(const BoundCurveTarget& target)
{
    if ((target.GetKind() == kBindFloat || target.GetKind() == kBindFloatToBool) && target.targetObject)
        target.targetObject->OnLoadedOrCreated(kDidWriteAnimatedField);
}
