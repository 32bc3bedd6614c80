#pragma once

#include "Networking/NetworkViewID.h"

#include "NetworkKit/SystemAddress.h"

#include "ObjectModel/PPtr.h"
#include "Scene/Behaviour.h"

#include <cstdint>
#include <functional>
#include <vector>

class BitStream;
class NetworkManager;
class StateDeltaPacker;
struct NetworkMessageInfo;

// What the receiver of a state message or a remote call knows about it: the sender's time in
// seconds, the sender's player ID (-1 when not in the player table) and the view it names. The
// layout is also the script value type's (the double aligns to 8).
struct NetworkMessageInfo
{
    double timestamp = -1.0;
    int32_t sender = -1;
    NetworkViewID viewID;
};

// State synchronisation modes.
enum NetworkStateSynchronization
{
    kNetworkStateOff = 0,
    kNetworkStateReliableDeltaCompressed = 1,
    kNetworkStateUnreliable = 2
};

// Makes a game object take part in a networked game: carries its view ID, synchronises one
// observed component to the other peers (sending at the manager's send rate, per player in scope
// and with a full initial state first) and applies the states it receives.
class NetworkView : public Behaviour
{
    ORBEL_CLASS(NetworkView, Behaviour, 148)
    ORBEL_DECLARE_OBJECT_SERIALIZE()

public:
    NetworkView(MemoryLabel label, ObjectCreationMode mode);
    ~NetworkView() override;

    void OnLoadedOrCreated(int awakeMode) override;
    void Reset() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    Component* GetObserved();
    void SetObserved(Component* component);
    int GetStateSynchronization() const { return m_StateSynchronization; }
    void SetStateSynchronization(int mode) { m_StateSynchronization = mode; }
    uint32_t GetGroup() const { return m_Group; }
    // Groups above 31 are refused with an error and leave the group unchanged.
    void SetGroup(uint32_t group);
    NetworkViewID GetViewID() const { return m_ViewID; }
    void SetViewID(const NetworkViewID& id);
    const SystemAddress& GetOwnerAddress() const { return m_Owner; }
    bool HasReceivedInitialState() const { return m_HasReceivedInitialState; }

    // Scope and initial-state bits, by player index.
    bool SetScope(int playerID, bool relevant);
    void SetScopeBit(int index, bool inScope);
    bool IsInScope(int index);
    void SetInitialStateSent(int index, bool sent);
    void ClearInitialStateSent();
    bool IsInitialStateSent(int index) const
    {
        return index >= 0 && static_cast<size_t>(index) < m_InitialStateSent.size() && m_InitialStateSent[size_t(index)];
    }

    // Sends this view's state: with broadcast to every player but the one at `address` (a server),
    // else to the player at `address` only (a client to its server).
    void SendState(const SystemAddress& address, bool broadcast);
    // Applies a state message whose read position is at its payload.
    void ReceiveState(BitStream& stream, const NetworkMessageInfo& info, int identifier);

    // Remote calls through this view: the header (view ID, mode), then what `writeArguments`
    // writes (false stops the call). By mode: the manager sends and buffers it, and for the modes
    // that include the sender it runs here at once. To one player: never run here; a client's
    // call to another client goes through the server.
    typedef std::function<bool(BitStream& block)> ArgumentWriter;
    bool RPC(const char* name, int mode, const ArgumentWriter& writeArguments);
    bool RPCToPlayer(const char* name, int targetPlayerID, const ArgumentWriter& writeArguments);

    // Packs or unpacks the observed component's state; true when writing put a change on the
    // wire. A read whose values are not all finite applies nothing.
    bool Pack(StateDeltaPacker& packer, const NetworkMessageInfo& info);

    // The manager this view belongs to (the one current when the view woke).
    NetworkManager* GetManager() const { return m_Manager; }
    // The manager is going away: the view leaves its lists without telling it.
    void ForgetManager()
    {
        m_Manager = nullptr;
        m_Membership = kInNoList;
        m_InAllViews = false;
    }

    // Which of the manager's lists holds the view.
    enum ListMembership
    {
        kInNoList = 0,
        kInSynchronizedList,
        kInUnsynchronizedList
    };
    ListMembership GetListMembership() const { return m_Membership; }

private:
    void LeaveLists();
    // The checks every call passes and its view ID; false when the call may not go.
    bool StartRPC(const char* name, BitStream& block);

    NetworkViewID m_ViewID;
    PPtr<Component> m_Observed;
    SystemAddress m_Owner;
    uint32_t m_Group = 0;
    int m_StateSynchronization = kNetworkStateReliableDeltaCompressed;
    std::vector<uint8_t> m_LastSentState;
    std::vector<uint8_t> m_LastReceivedState;
    std::vector<bool> m_InitialStateSent;
    std::vector<bool> m_Scope;
    bool m_HasReceivedInitialState = false;
    ListMembership m_Membership = kInNoList;
    bool m_InAllViews = false;
    NetworkManager* m_Manager = nullptr;
};

ORBEL_DECLARE_CLASS_ENTRY(NetworkView);

// Packs or unpacks a script's state through its OnSerializeNetworkView; the script bindings fill
// this slot (without it, script views send nothing).
typedef void (*NetworkScriptSerializer)(Component& script, StateDeltaPacker& packer, const NetworkMessageInfo& info);
void SetNetworkScriptSerializer(NetworkScriptSerializer serializer);

// Runs a remote call (arriving, or local for the modes that include the sender) on the scripts of
// the view's game object, the block's read position at the arguments; true when a script ran it.
// The script bindings fill the slot; without it, calls are dropped with an error.
typedef bool (*NetworkRPCInvoker)(NetworkView& view, const char* name, BitStream& block, const NetworkMessageInfo& info);
void SetNetworkRPCInvoker(NetworkRPCInvoker invoker);
bool InvokeNetworkRPC(NetworkView& view, const char* name, BitStream& block, const NetworkMessageInfo& info);

// Runs "OnNetworkInstantiate" on each script of a new networked object (the bindings fill it).
typedef void (*NetworkInstantiateNotifier)(GameObject& root, const NetworkMessageInfo& info);
void SetNetworkInstantiateNotifier(NetworkInstantiateNotifier notifier);
void NotifyNetworkInstantiate(GameObject& root, const NetworkMessageInfo& info);

// The manager new views join when they wake (by default the global one). Tests that run several
// managers in one process, and a manager instantiating objects for a peer, make theirs current.
NetworkManager* GetCurrentNetworkViewManager();
class CurrentNetworkViewManagerScope
{
public:
    explicit CurrentNetworkViewManagerScope(NetworkManager* manager);
    ~CurrentNetworkViewManagerScope();

private:
    NetworkManager* m_Previous;
};
