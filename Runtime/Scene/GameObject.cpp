/*
 * Keeps a game object's components as pairs of class ID and lazy pointer, and runs activation,
 * messages and load-time repair over that list. Whether an object is active is worked out from its
 * own flag and its parents' state, then cached until an activation walk renews it. That walk goes
 * down the hierarchy through hooks, tells components that are switched off at once, and queues
 * those switched on until the whole walk is done. Changes to the list also renew a combined
 * message mask that is handed to the components.
 */
#include "Scene/GameObject.h"

#include "Scene/ComponentRequirements.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/MessageHandler.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Memory/Allocation.h"
#include "Foundation/Utilities/LabelledString.h"
#include "Foundation/Utilities/Word.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"
#include "Serialization/Persistent/PostLoadAwakeQueue.h"

#include <cstring>
#include <string>

namespace
{
// All null until the transform side registers itself, so the users test a hook before calling it.
// ForEachChild tests childCount only, so childGameObject must be set together with it.
TransformHierarchyHooks gHierarchy = {};
struct ActiveGameObjectLists
{
    // Index 0 holds active objects with a tag, index 1 those whose tag is 0.
    GameObjectList lists[2];
};
ActiveGameObjectLists* gActiveLists = nullptr;

void CreateActiveLists()
{
    if (!gActiveLists)
        gActiveLists = ORBEL_NEW(ActiveGameObjectLists, kMemBaseObject)();
}

// The pointer goes back to null, which makes UpdateActiveGONode skip the lists from then on.
void DestroyActiveLists()
{
    if (gActiveLists)
        ORBEL_DELETE(gActiveLists, kMemBaseObject);
    gActiveLists = nullptr;
}

void GameObjectClassInit()
{
    CreateActiveLists();
}

void GameObjectClassCleanup()
{
    DestroyActiveLists();
    ClearComponentRequirementTables();
    DestroyMessageHandler();
}

// Calls `visit` with each child game object, through the transform's side of the hierarchy.
template<class Visit>
void ForEachChild(GameObject& gameObject, Visit&& visit)
{
    // Without the hooks or a transform the object counts as having no children. The child count is
    // read again at each step, so a visit that removes children does not lead past the end.
    Component* transform = gHierarchy.childCount ? gameObject.GetTransformPtr() : nullptr;
    for (int i = 0; transform && i < gHierarchy.childCount(*transform); ++i)
        if (GameObject* child = gHierarchy.childGameObject(*transform, i))
            visit(*child);
}

void SendEmptyMessage(GameObject& gameObject, const MessageIdentifier& message)
{
    MessageData data;
    gameObject.SendMessageToComponents(message, data);
}
} // namespace

ORBEL_IMPLEMENT_CLASS_WITH_CALLBACKS(GameObject, &GameObjectClassInit, nullptr, &GameObjectClassCleanup)
ORBEL_IMPLEMENT_CLASS(Component)

void SetTransformHierarchyHooks(const TransformHierarchyHooks* hooks)
{
    // Null takes the hooks away again, and game objects then behave as if they had no hierarchy.
    gHierarchy = hooks ? *hooks : TransformHierarchyHooks{};
}

GameObjectList* GetActiveGameObjectLists()
{
    return gActiveLists ? gActiveLists->lists : nullptr;
}

// ---- GameObject

GameObject::GameObject(MemoryLabel label, ObjectCreationMode mode) : EditorExtension(label, mode), m_ActiveListNode(this)
{
}

GameObject::~GameObject()
{
    // The active lists link to this node inside the object, so it has to leave them before the
    // memory goes.
    m_ActiveListNode.RemoveFromList();
    m_Name.Release();
}

void GameObject::OnLoadedOrCreated(int)
{
    UpdateMessageInterest();
    UpdateActiveGONode();
}

void GameObject::Reset()
{
    m_Layer = 0;
    m_Tag = 0;
}

void GameObject::SetName(const char* name)
{
    m_Name.Assign(name ? name : "", GetMemoryLabel());
}

// Components mirror the flags of their game object; AddComponentToList gives them to components
// that join later.
void GameObject::SetHideFlags(int flags)
{
    Object::SetHideFlags(flags);
    for (size_t i = 0; i < m_Component.size(); ++i)
        if (Component* component = m_Component[i].second.Resolve())
            component->SetHideFlags(flags);
}

// The result is dereferenced unchecked: the index must be in range and the component must resolve.
Component& GameObject::GetComponentAtIndex(int index)
{
    return *m_Component[size_t(index)].second.Resolve();
}

// Compares the class ID stored in the pair, so entries of other classes are not resolved. The
// first match ends the search, even when it resolves to null.
Component* GameObject::FindComponentOfExactClass(int classID)
{
    for (size_t i = 0; i < m_Component.size(); ++i)
        if (m_Component[i].first == classID)
            return m_Component[i].second.Resolve();
    return nullptr;
}

Component* GameObject::FindComponentDerivedFrom(int classID)
{
    // The class itself is the usual case (a body's Transform): it needs no look-up.
    for (size_t i = 0; i < m_Component.size(); ++i)
        if (m_Component[i].first == classID || ::IsDerivedFrom(m_Component[i].first, classID))
            return m_Component[i].second.Resolve();
    return nullptr;
}

// Works on the stored class IDs alone, so an entry whose component cannot be resolved is counted
// too.
int GameObject::CountDerivedComponents(int classID) const
{
    int count = 0;
    for (const ComponentPair& pair : m_Component)
        count += ::IsDerivedFrom(pair.first, classID) ? 1 : 0;
    return count;
}

int GameObject::GetComponentIndex(const Component* component)
{
    for (size_t i = 0; i < m_Component.size(); ++i)
        if (m_Component[i].second.Resolve() == component)
            return int(i);
    return -1;
}

// The entry, the hide flags and the back pointer are in place before the component is woken, so
// its wake code can already use its game object. The message that follows reaches every component
// with a handler for it, the new one included.
void GameObject::AddComponentToList(Component* component)
{
    m_Component.push_back(ComponentPair(component->GetClassID(), LazyPPtr<Component>(component)));
    component->SetHideFlags(GetHideFlags());
    component->SetGameObjectInternal(this);
    component->OnLoadedOrCreated(IsActiveInHierarchy() ? kDidActivate : kDidCreateFromCode);
    MessageData data = MessageData::ObjectValue(Component::kClassID, component);
    SendMessageToComponents(kOnDidAddComponent, data);
    UpdateMessageInterest();
}

// Only lists and links the component. Waking it, the hide flags, the message and the mask are left
// to the caller, unlike in AddComponentToList.
void GameObject::AddComponentInternal(Component* component)
{
    m_Component.push_back(ComponentPair(component->GetClassID(), LazyPPtr<Component>(component)));
    component->SetGameObjectInternal(this);
}

// Takes the component off without deleting it. The pointer is fetched before the erase, which
// destroys the entry, and the back pointer is cleared so that the component no longer forwards
// messages here.
void GameObject::RemoveComponentAtIndex(int index)
{
    Component* component = m_Component[size_t(index)].second.Resolve();
    m_Component.erase(m_Component.begin() + index);
    if (component)
        component->SetGameObjectInternal(nullptr);
    UpdateMessageInterest();
}

// The mask is the union of what the components want: 01 and 10 give 11, and removing the second
// brings it back to 01. The components are told only when the union changes.
void GameObject::UpdateMessageInterest()
{
    const uint32_t old = m_MessageInterest;
    m_MessageInterest = 0;
    // An object being destroyed ends with an empty mask and does not tell its components.
    if (m_IsDestroying)
        return;
    for (size_t i = 0; i < m_Component.size(); ++i)
        if (Component* component = m_Component[i].second.Resolve())
            m_MessageInterest |= component->GetMessageInterest();
    if (m_MessageInterest == old)
        return;
    for (size_t i = 0; i < m_Component.size(); ++i)
        if (Component* component = m_Component[i].second.Resolve())
            component->SetGameObjectMessageInterest(m_MessageInterest);
}

// A cached 255 means unknown; 0 and 1 are final until a walk resets them. Asking an object also
// fills the caches of the ancestors it has to consult.
bool GameObject::IsActiveInHierarchy()
{
    if (m_ActiveInHierarchyCache != 255)
        return m_ActiveInHierarchyCache != 0;
    // A persistent object counts as inactive whatever its flag says.
    m_ActiveInHierarchyCache = (m_IsActive && !IsPersistent()) ? 1 : 0;
    if (gHierarchy.parentGameObject)
    {
        if (Component* transform = GetTransformPtr())
        {
            // The parent is asked only while the answer is still yes: an object switched off
            // itself needs no look at its ancestors.
            if (GameObject* parent = gHierarchy.parentGameObject(*transform))
                if (m_ActiveInHierarchyCache != 0)
                    m_ActiveInHierarchyCache = parent->IsActiveInHierarchy() ? 1 : 0;
        }
    }
    return m_ActiveInHierarchyCache != 0;
}

// Works out the object's new state, then its children's, then informs its own components. The own
// state has to come first, because each child reads it from this object's cache.
void GameObject::ActivateRecursivelyStep(int mode, PostLoadAwakeQueue& queue)
{
    if (m_IsActivating)
    {
        ErrorStringObject("GameObject is already being activated or deactivated.", GetInstanceID());
        return;
    }
    // Destruction and a second walk are refused while this is set, since both would change what is
    // being walked.
    m_IsActivating = true;

    // An unknown state (255) always counts as a change.
    const uint8_t old = m_ActiveInHierarchyCache;
    // Dropping the cached value forces a fresh answer. A cached 1 with the flag now cleared
    // becomes 0 and counts as a change; a cached 0 under a parent that is still inactive stays 0,
    // and the components hear nothing.
    m_ActiveInHierarchyCache = 255;
    const bool active = IsActiveInHierarchy();
    const bool changed = old != m_ActiveInHierarchyCache;

    ForEachChild(*this, [&](GameObject& child) { child.ActivateRecursivelyStep(mode, queue); });

    if (changed)
    {
        for (size_t i = 0; i < m_Component.size(); ++i)
        {
            Component* component = m_Component[i].second.Resolve();
            if (!component)
                continue;
            if (active)
            {
                // The back pointer is set again before queueing, so that the component knows its
                // game object when it is woken later.
                component->SetGameObjectInternal(this);
                queue.Add(*component);
            }
            else
                component->Deactivate(mode);
        }
        // The active lists follow only real changes of state, after the components have been dealt
        // with.
        if (active)
            UpdateActiveGONode();
        else
            m_ActiveListNode.RemoveFromList();
    }
    m_IsActivating = false;
}

// Components are woken after the walk has ended and cleared its activating flags, so wake code may
// activate or destroy these objects without being refused for this walk.
void GameObject::UpdateActiveState(int mode)
{
    PostLoadAwakeQueue queue(kMemTempAlloc);
    ActivateRecursivelyStep(mode, queue);
    queue.AwakeAll(kDidActivate);
}

// Under an inactive parent only the flag takes effect: the walk finds the state still 0, and the
// object comes on when the parent does.
void GameObject::Activate()
{
    if (IsActiveInHierarchy())
        return;
    m_IsActive = true;
    UpdateActiveState(0);
}

// An object already inactive through its parent just loses its flag, without any notice. That
// still matters, because it then stays off when the parent is activated.
void GameObject::Deactivate(int mode)
{
    if (IsActiveInHierarchy())
    {
        m_IsActive = false;
        UpdateActiveState(mode);
    }
    else
        m_IsActive = false;
}

void GameObject::SetActive(bool value)
{
    if (value)
        Activate();
    else
        Deactivate(0);
}

// Writes the flags only; the cached states stay as they were until a walk renews them.
void GameObject::SetActiveFlagRecursively(bool value)
{
    ForEachChild(*this, [&](GameObject& child) { child.SetActiveFlagRecursively(value); });
    m_IsActive = value;
}

// All flags are written before the single walk, so each object is judged by its final flag and its
// components are told at most once.
void GameObject::SetActiveRecursively(bool value)
{
    SetActiveFlagRecursively(value);
    UpdateActiveState(0);
}

void GameObject::RefreshActivation()
{
    // An unknown state is left alone; it is worked out when somebody first asks.
    if (m_ActiveInHierarchyCache != 255)
        UpdateActiveState(0);
}

// Leaves the current list first, which covers both a change of tag and an object that is no longer
// active.
void GameObject::UpdateActiveGONode()
{
    m_ActiveListNode.RemoveFromList();
    if (!gActiveLists || !IsActiveInHierarchy())
        return;
    gActiveLists->lists[m_Tag == 0 ? 1 : 0].push_back(m_ActiveListNode);
}

// The tag decides which active list the object belongs in, so it is listed again before the
// components are told. They get the same message as for a layer change.
void GameObject::SetTag(unsigned short tag)
{
    m_Tag = tag;
    UpdateActiveGONode();
    SendEmptyMessage(*this, kOnLayersChanged);
}

void GameObject::SetLayer(unsigned layer)
{
    // The parameter is unsigned, so -1 arrives as 4294967295 and is refused too. A refused value
    // leaves the old layer in place and sends nothing.
    if (layer > 31)
    {
        ErrorString("A game object can only be in one layer. The layer needs to be in the range [0...31]");
        return;
    }
    m_Layer = layer;
    SendEmptyMessage(*this, kOnLayersChanged);
}

void GameObject::WillDestroyGameObject()
{
    // Set before the notices, so that a component trying to destroy the game object or one of its
    // components from its notice is refused as a second destruction.
    m_IsDestroying = true;
    for (size_t i = 0; i < m_Component.size(); ++i)
        if (Component* component = m_Component[i].second.Resolve())
            component->WillDestroyComponent();
}

// Goes through the components in list order. The size is read again each round because a handler
// may add or remove components.
void GameObject::SendMessageToComponents(const MessageIdentifier& message, MessageData& data)
{
    const MessageHandler* handler = GetMessageHandlerPtr();
    if (!handler)
        return;
    const int messageID = message.messageID;
    // Saved up front, since it cannot be read from this object once a handler has destroyed it.
    const int selfID = GetInstanceID();
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        const int classID = m_Component[i].first;
        // Asked by class before resolving, so components without a handler for the message are not
        // resolved at all.
        if (!handler->HasMessageCallback(classID, messageID))
            continue;
        if (Component* component = m_Component[i].second.Resolve())
        {
            // Comparing the counter is enough in the usual case; the look-up by ID runs only when
            // the handler destroyed something.
            const uint32_t destructions = GetObjectDestructionCount();
            handler->HandleMessage(component, classID, messageID, data);
            // A handler may have destroyed this game object at once: nothing of it is left.
            if (GetObjectDestructionCount() != destructions && FindObjectByInstanceID(selfID) != this)
                return;
        }
    }
}

// A handler for the class is not enough: the component itself is asked as well, and the first yes
// ends the search.
bool GameObject::WillHandleMessage(const MessageIdentifier& message)
{
    const MessageHandler* handler = GetMessageHandlerPtr();
    if (!handler)
        return false;
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        const int classID = m_Component[i].first;
        if (!handler->HasMessageCallback(classID, message.messageID))
            continue;
        Component* component = m_Component[i].second.Resolve();
        if (component && handler->WillHandleMessage(component, classID, message.messageID))
            return true;
    }
    return false;
}

// Repairs a loaded component list in passes: unavailable entries go, the rest are loaded, each
// entry is checked against its component, and the number of transforms is brought to one. The
// loops step forward only when an entry stays, because an erase moves the next one into the same
// index.
void GameObject::CheckConsistency()
{
    const int self = GetInstanceID();
    // Components that can be had neither live nor from their file.
    for (size_t i = 0; i < m_Component.size();)
    {
        if (!IsObjectAvailable(m_Component[i].second.GetInstanceID()))
        {
            ErrorStringObject(FormatString("Component %s could not be loaded when loading game object. Cleaning up!",
                                           ClassNameOrEmpty(m_Component[i].first))
                                  .c_str(),
                              self);
            m_Component.erase(m_Component.begin() + long(i));
        }
        else
            ++i;
    }
    // Loads every component before the next pass, which judges entries by what they resolve to.
    for (size_t i = 0; i < m_Component.size(); ++i)
        m_Component[i].second.Resolve();

    for (size_t i = 0; i < m_Component.size();)
    {
        Component* component = m_Component[i].second.Resolve();
        // The first pass asked only whether the component could be had; this one catches those
        // that then failed to load.
        if (!component)
        {
            ErrorStringObject((std::string("Failed to load component (") + ClassNameOrEmpty(m_Component[i].first) + ")! Removing it!").c_str(), self);
            m_Component.erase(m_Component.begin() + long(i));
            continue;
        }
        // A component listed twice would be woken, updated and destroyed twice: the first entry stays.
        bool listedBefore = false;
        // Compares with the earlier entries only, so in a list of A, B, A the third entry is
        // dropped and the first kept.
        for (size_t j = 0; j < i && !listedBefore; ++j)
            listedBefore = m_Component[j].second.Resolve() == component;
        if (listedBefore)
        {
            ErrorStringObject(FormatString("Component (%s) is listed more than once. Removing the extra entry!",
                                           ClassNameOrEmpty(component->GetClassID()))
                                  .c_str(),
                              self);
            m_Component.erase(m_Component.begin() + long(i));
            continue;
        }
        // The pair's class ID is a copy that lookups trust without touching the component; a
        // stored list may claim any class, so the object's own class replaces it.
        const int actualClassID = component->GetClassID();
        if (m_Component[i].first != actualClassID)
        {
            ErrorStringObject(FormatString("Component (%s) is listed as %s. Fixing!", ClassNameOrEmpty(actualClassID),
                                           ClassNameOrEmpty(m_Component[i].first))
                                  .c_str(),
                              self);
            m_Component[i].first = actualClassID;
        }
        GameObject* owner = component->GetGameObjectPtr();
        // Three cases follow: the component points here and stays, it points nowhere and is linked
        // to this object, or it belongs to another game object and its entry is removed. In the
        // last case its pointer to that owner is left as it is.
        if (owner == this)
        {
            ++i;
            continue;
        }
        const char* className = Object::GetClassName(component);
        if (!owner)
        {
            component->SetGameObjectInternal(this);
            ErrorStringObject((std::string("Component (") + (className ? className : "") + ") has a broken GameObject reference. Fixing!").c_str(), self);
            ++i;
            continue;
        }
        ErrorStringObject((std::string("Failed to load component (") + (className ? className : "") + ")! Removing it!").c_str(), self);
        component->SetHideFlags(kOrphanHideFlags);
        m_Component.erase(m_Component.begin() + long(i));
    }

    // One transform per game object: a second one goes to a new game object of its own.
    int transforms = 0;
    for (size_t i = 0; i < m_Component.size();)
    {
        if (m_Component[i].first != kTransformClassID)
        {
            ++i;
            continue;
        }
        // A persistent object keeps its extra transforms and only gets the error. Otherwise three
        // transforms leave the first here and give the second and third a new game object each.
        if (++transforms == 1 || IsPersistent())
        {
            if (transforms > 1)
                ErrorStringObject("Object has multiple transform components!", self);
            ++i;
            continue;
        }
        Component* transform = m_Component[i].second.Resolve();
        // The transform leaves its parent while it still belongs to this game object; removing it
        // from the list then clears its back pointer, ready for the new owner.
        if (gHierarchy.detachFromParent)
            gHierarchy.detachFromParent(*transform);
        RemoveComponentAtIndex(int(i));
        GameObject* orphan = static_cast<GameObject*>(Object::CreateObjectOfClass(kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        if (orphan)
        {
            // The new object is set up before it takes the transform, because AddComponentToList
            // reads its active state to choose how the transform is woken.
            orphan->Reset();
            orphan->OnLoadedOrCreated(kDidCopyOrCreate);
            orphan->SetName("!! ORPHAN TRANSFORM !!");
            orphan->AddComponentToList(transform);
        }
        ErrorStringObject("Object has multiple transform components. Created dummy GameObject and added transform to it!", self);
    }
    if (transforms == 0)
    {
        ErrorStringObject("Transform component could not be found on game object. Adding one!", self);
        AddComponentByClassID(*this, kTransformClassID, nullptr);
    }
    // The erases above work on the list directly and leave the mask as it was, so it is rebuilt
    // once at the end.
    UpdateMessageInterest();
}

// Field order is the stored format: components, layer, name, tag, active flag.
template<class TransferFunction>
void GameObject::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::IsBuildingTypeTree())
        transfer.SetVersion(4);
    // A plain state copy leaves the component list out, so the target keeps its own components.
    if (!(transfer.GetOptions() & kTransferStateCopy))
        transfer.Transfer(m_Component, "m_Component", kMetaStructuralLink | kMetaStrongReference | kMetaBaseField);
    // Remapping deals with references to objects, and the fields below hold none.
    if constexpr (TransferFunction::IsRemapping())
        return;
    transfer.Transfer(m_Layer, "m_Layer");
    // A stored layer gets the check a script's gets: out of range it is refused, and the object
    // stays in the default layer (layers index 32-bit collision and culling masks).
    if constexpr (TransferFunction::IsReading())
        if (m_Layer > 31)
        {
            ErrorString("A game object can only be in one layer. The layer needs to be in the range [0...31]");
            m_Layer = 0;
        }
    // The name passes through a temporary string in both directions and is stored back only when
    // reading.
    EngineString name(m_Name.c_str());
    transfer.Transfer(name, "m_Name");
    if constexpr (TransferFunction::IsReading())
        m_Name.Assign(name.c_str(), GetMemoryLabel());
    transfer.Transfer(m_Tag, "m_Tag");
    transfer.Transfer(m_IsActive, "m_IsActive");
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(GameObject)

// ---- Component

void Component::OnLoadedOrCreated(int)
{
    // Resolves the stored reference on load, before the component's first use of its game object.
    m_GameObject.Resolve();
}

// A component has no name of its own: it shows its game object's, or its class name when it has
// none.
const char* Component::GetName() const
{
    if (GameObject* gameObject = const_cast<LazyPPtr<GameObject>&>(m_GameObject).Resolve())
        return gameObject->GetName();
    const char* name = Object::GetClassName(this);
    return name ? name : "";
}

// Renames the game object, and with it what all its components report. Without a game object the
// name is dropped.
void Component::SetName(const char* name)
{
    if (GameObject* gameObject = m_GameObject.Resolve())
        gameObject->SetName(name);
}

// The counterpart of the game object's check: that one drops entries that do not belong, this one
// adds the entry that is missing when only the component knows of the link.
void Component::CheckConsistency()
{
    GameObject* gameObject = m_GameObject.Resolve();
    if (!gameObject || gameObject->GetComponentIndex(this) != -1)
        return;
    const char* className = Object::GetClassName(this);
    ErrorStringObject(FormatString("CheckConsistency: GameObject does not reference component %s. Fixing.", className ? className : "").c_str(),
                      gameObject->GetInstanceID());
    // Listed again without waking it: the load that checks it wakes it right after its checks, and
    // a wake now would run into parts of the scene not repaired yet (a hierarchy loop below it).
    gameObject->AddComponentInternal(this);
}

bool Component::IsActiveInHierarchy()
{
    GameObject* gameObject = m_GameObject.Resolve();
    return gameObject && gameObject->IsActiveInHierarchy();
}

// Reaches all components of the game object that handle the message, the sender included. Without
// a game object nothing is sent.
void Component::SendMessageToGameObject(const MessageIdentifier& message, MessageData& data)
{
    if (GameObject* gameObject = m_GameObject.Resolve())
        gameObject->SendMessageToComponents(message, data);
}

template<class TransferFunction>
void Component::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // Left out of a plain state copy like the component list, so a copied component stays with its
    // own game object.
    if (!(transfer.GetOptions() & kTransferStateCopy))
        transfer.Transfer(m_GameObject, "m_GameObject", kMetaStructuralLink | kMetaStrongReference | kMetaBaseField);
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(Component)
