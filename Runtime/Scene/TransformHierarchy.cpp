/*
 * Keeps the tree of transforms whole and answers questions about it. Each link is stored on both
 * sides, as m_Father in the child and as an entry in the parent's m_Children, so SetParent changes
 * the two together, while the sibling methods only reorder the parent's list. Path and name
 * searches go depth first in list order, and a path starting with '/' leaves the subtree for the
 * scene's object lists. CheckConsistency mends stored links and values that break these rules; the
 * walks up the parents need a chain without loops to end.
 */
#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "Foundation/Logging/LogAssert.h"
#include "Scene/MessageIdentifier.h"
#include "Scene/Transform.h"

namespace
{
// Bounds the recursion of FindByPath, which takes one level per path component. The count also
// runs on through FindTransformByPathInScene, and a lookup that reaches the limit gives null, just
// like a path that is not found.
const int kMaxPathNesting = 2000;
int gPathNesting = 0;

// Gives an empty string when there is no GameObject, so callers can compare or append the result
// without a null check.
const char* NameOf(const Transform& transform)
{
    GameObject* gameObject = const_cast<Transform&>(transform).GetGameObjectPtr();
    return gameObject ? gameObject->GetName() : "";
}

bool IsDestroying(Transform* transform)
{
    GameObject* gameObject = transform ? transform->GetGameObjectPtr() : nullptr;
    return gameObject != nullptr && gameObject->IsDestroying();
}

// True when following the parents from the transform comes back to it. The walk is Floyd's (a
// second cursor at twice the pace), so a loop above the transform that does not hold it ends too;
// its own members find it in their checks.
bool IsOwnAncestor(Transform& transform)
{
    Transform* slow = &transform;
    Transform* fast = &transform;
    while (fast != nullptr && (fast = fast->GetParent()) != nullptr)
    {
        if (fast == &transform)
            return true;
        fast = fast->GetParent();
        // The slow cursor steps only onto transforms the fast one has already passed, so it cannot
        // be null here.
        slow = slow->GetParent();
        if (fast == &transform)
            return true;
        if (fast == slow)
        {
            // A loop that does not pass through the transform is no loop of its own.
            for (Transform* member = slow->GetParent(); member != slow; member = member->GetParent())
                if (member == &transform)
                    return true;
            return false;
        }
    }
    return false;
}

bool IsActivating(Transform* transform)
{
    GameObject* gameObject = transform ? transform->GetGameObjectPtr() : nullptr;
    return gameObject != nullptr && gameObject->IsActivating();
}

// Index of the first entry of `children` that is `transform`, or -1.
int IndexIn(Transform::Children& children, const Transform* transform)
{
    // The first match wins, so when a transform is listed twice the later entry is neither found
    // nor removed through this index.
    for (size_t i = 0; i < children.size(); ++i)
    {
        if (children[i].Resolve() == transform)
            return int(i);
    }
    return -1;
}

// Index of an entry of `children` that is `transform`, or -1, looked for outward from `hint`:
// at worst every entry is looked at once, as in IndexIn.
int IndexNear(Transform::Children& children, const Transform* transform, size_t hint)
{
    const size_t count = children.size();
    if (count == 0)
        return -1;
    if (hint >= count)
        hint = count - 1;
    // With 5 entries and hint 3 the order is 3, 4, 2, 1, 0. The test of step against hint also
    // keeps the unsigned hint - step from wrapping below zero.
    for (size_t step = 0; step <= hint || hint + step < count; ++step)
    {
        if (hint + step < count && children[hint + step].Resolve() == transform)
            return int(hint + step);
        if (step != 0 && step <= hint && children[hint - step].Resolve() == transform)
            return int(hint - step);
    }
    return -1;
}

struct PathNestingScope
{
    PathNestingScope() { ++gPathNesting; }
    ~PathNestingScope() { --gPathNesting; }
};
} // namespace

namespace
{
const RectTransformReparentHooks* gRectTransformReparentHooks = nullptr;
} // namespace

void SetRectTransformReparentHooks(const RectTransformReparentHooks* hooks)
{
    // Only the pointer is kept, so the table must outlive its use here; null switches the
    // rectangle handling in SetParent off.
    gRectTransformReparentHooks = hooks;
}

// Returns false with the hierarchy unchanged when the move is refused. A null newParent makes the
// transform a root, and passing the present parent moves it to the end of that parent's children.
bool Transform::SetParent(Transform* newParent, unsigned options)
{
    if (IsDestroying(this) || IsDestroying(newParent))
        return false;
    Transform* oldParent = GetParent();
    if (IsActivating(oldParent) || IsActivating(newParent))
    {
        ErrorStringObject("Cannot change GameObject hierarchy while activating or deactivating the parent.", GetInstanceID());
        return false;
    }
    // The walk starts at newParent itself, so both a transform's own self and its descendants are
    // refused as parents. Without this the parent chain would close into a loop and walks such as
    // GetRoot would not end.
    for (Transform* t = newParent; t != nullptr; t = t->GetParent())
    {
        if (t == this)
            return false;
    }

    // World values depend on the parent chain, so they are taken before the links change.
    Vector3f worldPosition;
    Quaternionf worldRotation;
    GetPositionAndRotation(worldPosition, worldRotation);
    const Matrix3x3f worldRotationAndScale = GetWorldRotationAndScale();
    // A layout rectangle keeps its place and size on screen across the change.
    WorldRectState rectState;
    GameObject* gameObject = GetGameObjectPtr();
    const bool hasRect = gRectTransformReparentHooks != nullptr && gameObject != nullptr &&
                         gRectTransformReparentHooks->capture(*gameObject, rectState);

    // Must run while m_Father still names the old parent, because that is how RemoveFromParent
    // finds the list to erase from.
    RemoveFromParent();
    if (newParent != nullptr)
    {
        newParent->EndQuietBelow();
        newParent->m_Children.push_back(LazyPPtr<Transform>(this));
    }
    m_Father = LazyPPtr<Transform>(newParent);

    // kDisableTransformMessage skips more than the messages: the world values captured above are
    // not put back either, so the local values stay and kWorldPositionStays has no effect.
    if (!(options & kDisableTransformMessage))
    {
        if (options & kWorldPositionStays)
        {
            SetRotationSafe(worldRotation);
            SetPosition(worldPosition);
            SetWorldRotationAndScale(worldRotationAndScale);
            if (hasRect)
                gRectTransformReparentHooks->restore(*gameObject, rectState);
            // With the world values put back only the parenting is reported. In the other branch
            // the local values are kept under a new parent, so the world values may differ and all
            // changes are sent.
            SendTransformChanged(kParentingChanged);
        }
        else
            SendTransformChanged(kAllTransformChanges);
    }
    MarkHierarchyChanged();
    return true;
}

Transform& Transform::GetRoot()
{
    Transform* t = this;
    while (Transform* parent = t->GetParent())
        t = parent;
    return *t;
}

int Transform::GetDepth() const
{
    // A root has depth 0, its children 1.
    int depth = 0;
    for (Transform* t = GetParent(); t != nullptr; t = t->GetParent())
        ++depth;
    return depth;
}

bool Transform::IsChildOf(const Transform* transform) const
{
    // Starts at the transform itself, so it counts as a child of itself; a null argument gives
    // false.
    for (const Transform* t = this; t != nullptr; t = t->GetParent())
    {
        if (t == transform)
            return true;
    }
    return false;
}

// The answer 0 has three meanings: first child, root, or a transform its parent does not list.
int Transform::GetSiblingIndex() const
{
    Transform* parent = GetParent();
    if (parent == nullptr)
        return 0;
    const int index = IndexIn(parent->m_Children, this);
    return index < 0 ? 0 : index;
}

// `to` is the index wanted after the move, counted in the list without the entry. With A, B, C, D,
// moving from 0 to 2 leaves B, C, D after the erase and B, C, A, D after the insert. Callers must
// make sure that there is a parent and that both indices are within its list.
void Transform::MoveSibling(int from, int to)
{
    Children& siblings = GetParent()->m_Children;
    // Copied out first, because the erase shifts the later entries over this place.
    LazyPPtr<Transform> entry = siblings[size_t(from)];
    siblings.erase(siblings.begin() + from);
    siblings.insert(siblings.begin() + to, entry);
    SendTransformChanged(kParentingChanged);
}

void Transform::SetAsFirstSibling()
{
    Transform* parent = GetParent();
    if (parent == nullptr || parent->GetChildCount() < 2)
        return;
    const int index = IndexIn(parent->m_Children, this);
    if (index > 0)
        MoveSibling(index, 0);
}

void Transform::SetAsLastSibling()
{
    Transform* parent = GetParent();
    if (parent == nullptr || parent->GetChildCount() < 2)
        return;
    const int index = IndexIn(parent->m_Children, this);
    // MoveSibling inserts after its erase, so count - 1 is the end of the shortened list: with 4
    // children, index 3.
    const int last = parent->GetChildCount() - 1;
    if (index >= 0 && index != last)
        MoveSibling(index, last);
}

void Transform::SetSiblingIndex(int index)
{
    // Indices out of range are clamped rather than refused: with 4 children, -5 acts as 0, and 9
    // acts as 3.
    if (index <= 0)
    {
        SetAsFirstSibling();
        return;
    }
    Transform* parent = GetParent();
    if (parent == nullptr)
        return;
    const int count = parent->GetChildCount();
    if (index >= count - 1)
    {
        SetAsLastSibling();
        return;
    }
    if (count < 2)
        return;
    const int current = IndexIn(parent->m_Children, this);
    if (current >= 0)
        MoveSibling(current, index);
}

// Clears only the parent's side of the link. m_Father still names the parent afterwards, so the
// caller has to set it, as SetParent does.
void Transform::RemoveFromParent()
{
    Transform* parent = GetParent();
    if (parent == nullptr)
        return;
    const int index = IndexIn(parent->m_Children, this);
    if (index >= 0)
        parent->m_Children.erase(parent->m_Children.begin() + index);
}

// Takes one component off the path and hands the rest to the parent or a child. Names are matched
// exactly and by case, and the result may be inactive, unlike that of the scene search.
Transform* Transform::FindByPath(const char* path)
{
    if (gPathNesting >= kMaxPathNesting)
        return nullptr;
    PathNestingScope scope;

    // This ends the recursion and also lets a trailing slash pass: "Arm/" reaches the child Arm
    // with an empty rest and returns it.
    if (*path == '\0')
        return this;
    if (std::strcmp(path, "..") == 0)
        return GetParent();
    if (std::strncmp(path, "../", 3) == 0)
    {
        Transform* parent = GetParent();
        return parent ? parent->FindByPath(path + 3) : nullptr;
    }
    if (*path == '/')
        return FindTransformByPathInScene(path);

    const char* slash = std::strchr(path, '/');
    const size_t length = slash ? size_t(slash - path) : std::strlen(path);
    for (int i = 0; i < GetChildCount(); ++i)
    {
        Transform* child = GetChild(i);
        if (child == nullptr)
            continue;
        const char* name = NameOf(*child);
        // The lengths are compared first, so memcmp stays within both strings and "Arm" does not
        // match "Armour".
        if (std::strlen(name) != length || std::memcmp(name, path, length) != 0)
            continue;
        if (slash == nullptr)
            return child;
        // A failed branch does not end the search. For "A/B" with two children named A, where only
        // the second holds a B, the loop goes on and finds it.
        if (Transform* found = child->FindByPath(slash + 1))
            return found;
    }
    return nullptr;
}

// A relative path may start at any listed object, an absolute one only at a transform without a
// parent. For "Car/Wheel" the object Car matches 3 characters and FindByPath gets "Wheel"; for
// plain "Car" it gets an empty rest and returns the object's own transform.
Transform* FindTransformByPathInScene(const char* path)
{
    const bool absolute = *path == '/';
    if (absolute)
        ++path;
    if (*path == '\0')
        return nullptr;
    GameObjectList* lists = GetActiveGameObjectLists();
    if (lists == nullptr)
        return nullptr;
    for (int list = 0; list < 2; ++list)
    {
        for (GameObjectList::Node* node = lists[list].front(); node != lists[list].end(); node = node->GetNext())
        {
            GameObject* gameObject = node->GetOwner();
            const char* name = gameObject->GetName();
            const size_t length = std::strlen(name);
            // The name must be the whole first path component: "Car" does not serve "Cart/x".
            if (std::strncmp(path, name, length) != 0 || (path[length] != '\0' && path[length] != '/'))
                continue;
            Component* component = gameObject->FindComponentOfExactClass(Transform::kClassID);
            if (component == nullptr)
                continue;
            Transform* root = static_cast<Transform*>(component);
            if (absolute && root->GetParent() != nullptr)
                continue;
            const char* rest = path + length;
            if (*rest == '/')
                ++rest;
            Transform* found = root->FindByPath(rest);
            // Only the target has to be active. An inactive match is passed over and the search
            // goes on with the next listed object.
            if (found != nullptr && found->GetGameObjectPtr() != nullptr && found->GetGameObjectPtr()->IsActiveInHierarchy())
                return found;
        }
    }
    return nullptr;
}

// Checks itself before its children, so a transform that bears the name is returned ahead of any
// descendant.
Transform* Transform::FindDescendantByName(const char* name)
{
    if (std::strcmp(NameOf(*this), name) == 0)
        return this;
    for (int i = 0; i < GetChildCount(); ++i)
    {
        Transform* child = GetChild(i);
        if (child == nullptr)
            continue;
        if (Transform* found = child->FindDescendantByName(name))
            return found;
    }
    return nullptr;
}

void AppendTransformPath(std::string& path, const char* name)
{
    if (!path.empty())
        path += '/';
    path += name;
}

// Recurses to the top first, so names are appended from the root down. `stop` is left out: for
// Root, Body, Arm the path of Arm is "Body/Arm" with stop Root and "Root/Body/Arm" with stop null.
// A stop that is not an ancestor acts like null.
std::string CalculateTransformPath(const Transform* from, const Transform* stop)
{
    std::string path;
    if (from == nullptr || from == stop)
        return path;
    const Transform* parent = from->GetParent();
    if (parent != nullptr && parent != stop)
        path = CalculateTransformPath(parent, stop);
    AppendTransformPath(path, NameOf(*from));
    return path;
}

void Transform::BroadcastMessage(const MessageIdentifier& message, MessageData& data)
{
    if (GameObject* gameObject = GetGameObjectPtr())
        gameObject->SendMessageToComponents(message, data);
    // The size is read anew each round and entries are reached by index, so the loop stays within
    // the list if a handler changes it.
    for (size_t i = 0; i < m_Children.size(); ++i)
    {
        if (Transform* child = m_Children[i].Resolve())
            child->BroadcastMessage(message, data);
    }
}

void Transform::CheckConsistency()
{
    Super::CheckConsistency();
    float* values[] = {&m_LocalRotation.x, &m_LocalRotation.y, &m_LocalRotation.z, &m_LocalRotation.w,
                       &m_LocalPosition.x, &m_LocalPosition.y, &m_LocalPosition.z,
                       &m_LocalScale.x,    &m_LocalScale.y,    &m_LocalScale.z};
    for (float* value : values)
    {
        uint32_t bits;
        std::memcpy(&bits, value, sizeof(bits));
        // An exponent with all bits set means infinity or NaN. These are zeroed before the
        // rotation is normalised, since one NaN component would spread to the other three through
        // the length.
        if ((bits & 0x7F800000u) == 0x7F800000u)
            *value = 0;
    }
    m_LocalRotation = NormalizeRotationSafe(m_LocalRotation);

    // A stored parent chain that comes back here would make every walk of the hierarchy endless.
    if (IsOwnAncestor(*this))
    {
        ErrorStringObject("CheckConsistency: Transform is its own ancestor; it becomes a root", GetInstanceID());
        SetParentInternal(nullptr);
    }

    if (Transform* parent = GetParent())
    {
        // The hint is the place after the sibling checked last, so siblings checked in list order
        // are found at the first look instead of by a scan from the start for each.
        const int index = IndexNear(parent->m_Children, this, parent->m_ChildCheckHint);
        if (index < 0)
        {
            parent->EndQuietBelow();
            parent->m_Children.push_back(LazyPPtr<Transform>(this));
            parent->m_ChildCheckHint = parent->m_Children.size();
        }
        else
            parent->m_ChildCheckHint = size_t(index) + 1;
    }

    // One pass: entries that cannot be loaded or name a child of another parent are dropped, and
    // so is every later link to a child already listed (reported once, at its first link). The
    // kept entries move down in place, in their order.
    std::unordered_map<const Transform*, int> links;
    // Links are counted up front so that a duplicate can be reported at its first link. For A, B,
    // A the count of A is 2: the first A is reported and kept, B is kept, the second A is dropped
    // silently, and kept ends at 2.
    links.reserve(m_Children.size());
    for (LazyPPtr<Transform>& entry : m_Children)
        if (Transform* child = entry.Resolve())
            ++links[child];
    std::unordered_set<const Transform*> listed;
    size_t kept = 0;
    for (size_t i = 0; i < m_Children.size(); ++i)
    {
        Transform* child = m_Children[i].Resolve();
        if (child == nullptr)
        {
            ErrorStringObject("CheckConsistency: Transform child can't be loaded", GetInstanceID());
            continue;
        }
        if (child->GetParent() != this)
        {
            ErrorStringObject("CheckConsistency: Transform child has another parent", child->GetInstanceID());
            continue;
        }
        if (!listed.insert(child).second)
            continue;
        if (links[child] > 1)
            ErrorStringObject("CheckConsistency: Transform child is linked multiple times to parent; removed extraneous links from parent",
                              child->GetInstanceID());
        m_Children[kept++] = m_Children[i];
    }
    m_Children.resize(kept);
}
