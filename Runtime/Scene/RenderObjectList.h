#pragma once
// The render manager's list of behaviours that want an OnRenderObject call after each camera drew
// its scene. The list lives in the camera module; the script host links its behaviours' nodes
// through this slot, which the render manager fills while it exists.
#include "Scene/IntrusiveList.h"

class Behaviour;

// A behaviour's node: it sits in the list while the behaviour is enabled and unlinks itself
// when it is destroyed.
struct RenderObjectListNode : ListNode<Behaviour>
{
    typedef void (*Callback)(Behaviour& behaviour);
    RenderObjectListNode(Behaviour* owner, Callback callback) : ListNode<Behaviour>(owner), m_Callback(callback) {}
    Callback m_Callback;
};

class IRenderObjectList
{
public:
    virtual ~IRenderObjectList();
    // Appends the node (unlinked first when it is in a list).
    virtual void AddOnRenderObject(RenderObjectListNode& node) = 0;
};

// Null while no render manager exists; callers then skip the list.
IRenderObjectList* GetRenderObjectList();
void SetRenderObjectList(IRenderObjectList* list);
