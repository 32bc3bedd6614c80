#pragma once

#include "Scene/IntrusiveList.h"
#include "Scene/MessageIdentifier.h"

#include "Foundation/Memory/StlAllocator.h"
#include "ObjectModel/EditorExtension.h"
#include "ObjectModel/PPtr.h"
#include "ObjectModel/SharedNameString.h"

#include <utility>
#include <vector>

class Component;
class GameObject;
class PostLoadAwakeQueue;

enum
{
    kTransformClassID = 4,
    kOrphanHideFlags = 13,
};

// A scene object: an ordered list of components, layer, tag, name and own active flag.
class GameObject : public EditorExtension
{
    ORBEL_CLASS(GameObject, EditorExtension, 1)
    typedef std::pair<int32_t, LazyPPtr<Component>> ComponentPair;
    typedef std::vector<ComponentPair, LabelledAllocator<ComponentPair, kMemBaseObject>> Container;

    GameObject(MemoryLabel label, ObjectCreationMode mode);
    ~GameObject() override;

    void OnLoadedOrCreated(int awakeMode) override;
    void CheckConsistency() override;
    void Reset() override;
    const char* GetName() const override { return m_Name.c_str(); }
    void SetName(const char* name) override;
    void SetHideFlags(int flags) override;
    ORBEL_DECLARE_OBJECT_SERIALIZE()

    // Component list. Readers resolve each slot on use.
    int GetComponentCount() const { return int(m_Component.size()); }
    int GetComponentClassIDAtIndex(int index) const { return m_Component[size_t(index)].first; }
    Component& GetComponentAtIndex(int index);
    Component* GetComponentPtrAtIndex(int index) { return m_Component[size_t(index)].second.Resolve(); }
    Container& GetComponentContainer() { return m_Component; }

    Component* FindComponentOfExactClass(int classID);
    Component* FindComponentDerivedFrom(int classID);
    template<class T> T* GetComponent() { return static_cast<T*>(FindComponentDerivedFrom(T::kClassID)); }
    int CountDerivedComponents(int classID) const;
    int GetComponentIndex(const Component* component);
    void AddComponentToList(Component* component);
    void AddComponentInternal(Component* component);
    void RemoveComponentAtIndex(int index);
    // The game object's transform (the first component derived from class 4), or null.
    Component* GetTransformPtr() { return FindComponentDerivedFrom(kTransformClassID); }

    // Activation.
    bool IsActive() const { return m_IsActive; }
    bool IsActiveInHierarchy();
    void Activate();
    void Deactivate(int mode = 0);
    void SetActive(bool value);
    void SetActiveRecursively(bool value);
    void UpdateActiveState(int mode);
    void RefreshActivation();
    bool IsActivating() const { return m_IsActivating; }

    // Layer, tag, interest.
    void SetLayer(unsigned layer);
    unsigned GetLayer() const { return m_Layer; }
    void SetTag(unsigned short tag);
    unsigned short GetTag() const { return m_Tag; }
    void UpdateMessageInterest();
    uint32_t GetMessageInterest() const { return m_MessageInterest; }
    void UpdateActiveGONode();
    bool IsInActiveList() const { return m_ActiveListNode.IsInList(); }

    void WillDestroyGameObject();
    bool IsDestroying() const { return m_IsDestroying; }
    bool GetIsStatic() const { return false; }
    void SetIsStatic(bool) {}
    bool GetIsStaticBatchable() const { return false; }

    // Messages to the components that handle them, in list order.
    void SendMessageToComponents(const MessageIdentifier& message, MessageData& data);
    bool WillHandleMessage(const MessageIdentifier& message);

private:
    void ActivateRecursivelyStep(int mode, PostLoadAwakeQueue& queue);
    void SetActiveFlagRecursively(bool value);

    Container m_Component;
    uint32_t m_Layer = 0;
    uint16_t m_Tag = 0;
    bool m_IsActive = false;
    uint8_t m_ActiveInHierarchyCache = 255;
    bool m_IsDestroying = false;
    bool m_IsActivating = false;
    uint32_t m_MessageInterest = 0;
    SharedNameString m_Name;
    ListNode<GameObject> m_ActiveListNode;
};

// A part of a game object. Appends its own operations after those of Object.
class Component : public EditorExtension
{
    ORBEL_CLASS(Component, EditorExtension, 2)
    Component(MemoryLabel label, ObjectCreationMode mode) : EditorExtension(label, mode) {}
    ~Component() override = default;

    void OnLoadedOrCreated(int awakeMode) override;
    void CheckConsistency() override;
    const char* GetName() const override;
    void SetName(const char* name) override;
    ORBEL_DECLARE_OBJECT_SERIALIZE()

    virtual uint32_t GetMessageInterest() { return 0; }
    virtual void SetGameObjectMessageInterest(uint32_t mask) { (void)mask; }
    virtual void WillDestroyComponent() {}
    virtual void Deactivate(int mode) { (void)mode; }

    GameObject* GetGameObjectPtr() { return m_GameObject.Resolve(); }
    GameObject& GetGameObject() { return *m_GameObject.Resolve(); }
    int GetGameObjectInstanceID() const { return m_GameObject.GetInstanceID(); }
    void SetGameObjectInternal(GameObject* gameObject) { m_GameObject = LazyPPtr<GameObject>(gameObject); }
    bool IsActiveInHierarchy();
    template<class T> T* GetComponent()
    {
        GameObject* gameObject = GetGameObjectPtr();
        return gameObject ? gameObject->GetComponent<T>() : nullptr;
    }

    void SendMessageToGameObject(const MessageIdentifier& message, MessageData& data);

private:
    LazyPPtr<GameObject> m_GameObject;
};

// The transform's side of the hierarchy: the game object reaches its parent and children
// only through its transform. The transform class installs these when it registers.
struct TransformHierarchyHooks
{
    GameObject* (*parentGameObject)(Component& transform); // null without a parent
    int (*childCount)(Component& transform);
    GameObject* (*childGameObject)(Component& transform, int index);
    void (*detachFromParent)(Component& transform);         // out of the hierarchy, keeping world values
};
void SetTransformHierarchyHooks(const TransformHierarchyHooks* hooks);

// The two scene-wide lists of active game objects: 0 tagged, 1 untagged.
typedef List<GameObject> GameObjectList;
GameObjectList* GetActiveGameObjectLists();

ORBEL_DECLARE_CLASS_ENTRY(GameObject);
ORBEL_DECLARE_CLASS_ENTRY(Component);
