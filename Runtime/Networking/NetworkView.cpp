/*
 * Synchronises one observed component between peers and starts remote calls through a view. Pack
 * serves both directions: SendState and ReceiveState each build a StateDeltaPacker, and Pack picks
 * the routine for the observed component's class. Bits held by player index decide whether a
 * player gets nothing, a full initial state or an update, and the last sent and last received
 * states are the baselines for deltas. A view takes its manager when it wakes, and until then it
 * can neither be listed nor send. Script code is reached through function slots that may be empty.
 */
#include "Networking/NetworkView.h"

#include "Networking/NetworkManager.h"
#include "Networking/NetworkMessages.h"
#include "Networking/StateDeltaPacker.h"

#include "NetworkKit/BitStream.h"
#include "NetworkKit/MessageIdentifiers.h"
#include "NetworkKit/NetworkKitPeer.h"

#include "Foundation/Logging/LogAssert.h"
#include "Mono/MonoScriptCache.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ModuleInterfaces.h"
#include "ObjectModel/ObjectSerialize.h"
#include "Scene/Transform.h"

#include <cstdio>
#include <string>

namespace
{
// Pack compares the observed component's class with these IDs before it hands the component to a
// helper that casts it or passes it to a module.
constexpr int kRigidbodyClassID = 54;
constexpr int kAnimationClassID = 111;
constexpr int kMonoBehaviourClassID = 114;

// Null means that no scope object has chosen a manager, and the global one is used.
NetworkManager* gCurrentViewManager = nullptr;

// The view ID as stored: without its level prefix.
struct StoredViewID
{
    // The pair is copied from m_ViewID before a transfer and back after it. m_Type carries
    // isScene, so a nonzero value marks a scene ID.
    uint32_t m_ID = 0;
    uint32_t m_Type = 0;
    static const char* GetTypeString() { return "NetworkViewID"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_ID, "m_ID");
        transfer.Transfer(m_Type, "m_Type");
    }
};
constexpr uint32_t kViewIDMetaFlag = 16;

// These slots start out null and can be set back to null, so each use tests its slot first.
NetworkScriptSerializer gScriptSerializer = nullptr;
NetworkRPCInvoker gRPCInvoker = nullptr;
NetworkInstantiateNotifier gInstantiateNotifier = nullptr;

// The locals start from the current transform in both directions. A read changes the transform
// after all three values have been unpacked and found finite, so a bad state leaves it as it was.
// The order of the Serialize calls is the wire order and has to be the same on both peers.
void PackTransform(Transform& transform, StateDeltaPacker& packer)
{
    Vector3f position = transform.GetLocalPosition();
    Quaternionf rotation = transform.GetLocalRotation();
    Vector3f scale = transform.GetLocalScale();
    packer.SerializeVector3(position, 0.00001f);
    packer.SerializeQuaternion(rotation, 0.0001f);
    packer.SerializeVector3(scale, 0.00001f);
    if (packer.IsReading() && !packer.HasNonFiniteValues())
        transform.SetLocalPositionRotationScale(position, rotation, scale);
}

// Returns false when there is no physics module, in which case nothing is packed. Pack ignores
// this result and asks the packer whether something changed.
bool PackRigidbody(Component& body, StateDeltaPacker& packer)
{
    IPhysics* physics = GetPhysicsInterface();
    if (physics == nullptr)
        return false;
    // The cast is unchecked, so the caller must have tested the class ID first, as Pack does.
    Rigidbody& rigidbody = reinterpret_cast<Rigidbody&>(body);
    RigidbodyState state = physics->GetRigidbodyState(rigidbody);
    packer.SerializeVector3(state.position, 0.00001f);
    packer.SerializeQuaternion(state.rotation, 0.0001f);
    packer.SerializeVector3(state.velocity, 0.00001f);
    packer.SerializeVector3(state.angularVelocity, 0.00001f);
    if (packer.IsReading() && !packer.HasNonFiniteValues())
        physics->SetRigidbodyState(rigidbody, state);
    return true;
}

// The number of states is not put on the wire. A reader unpacks as many records as its own
// animation has states, so both peers need the same states in the same order: with 3 states, three
// groups of enabled, weight and time follow each other.
bool PackAnimation(Component& animation, StateDeltaPacker& packer)
{
    IAnimationStateNetworkProvider* provider = GetAnimationStateNetworkProvider();
    if (provider == nullptr)
        return false;
    const int count = provider->GetStateCount(animation);
    if (count <= 0)
        return true;
    std::vector<AnimationStateRecord> records(static_cast<size_t>(count));
    // WriteStates fills the records from the animation, and ReadStates below puts them back. The
    // records are filled before a read too, so the packer starts from the current values.
    provider->WriteStates(animation, records.data(), count);
    for (AnimationStateRecord& record : records)
    {
        // The packer takes a bool by reference and the record's field is not one, so the flag goes
        // through a local and comes back as exactly 0 or 1.
        bool enabled = record.enabled != 0;
        packer.SerializeBool(enabled);
        record.enabled = enabled ? 1 : 0;
        packer.SerializeFloat(record.weight, 0.01f);
        packer.SerializeFloat(record.time, 0.01f);
    }
    if (packer.IsReading() && !packer.HasNonFiniteValues())
        provider->ReadStates(animation, records.data(), count);
    return true;
}
} // namespace

void SetNetworkScriptSerializer(NetworkScriptSerializer serializer)
{
    gScriptSerializer = serializer;
}

void SetNetworkRPCInvoker(NetworkRPCInvoker invoker)
{
    gRPCInvoker = invoker;
}

bool InvokeNetworkRPC(NetworkView& view, const char* name, BitStream& block, const NetworkMessageInfo& info)
{
    if (gRPCInvoker == nullptr)
    {
        ErrorStringObject((std::string("RPC call failed because the function '") + name +
                           "' does not exist in any script attached to'" + view.GetGameObject().GetName() + "'")
                              .c_str(),
                          view.GetInstanceID());
        return false;
    }
    return gRPCInvoker(view, name, block, info);
}

void SetNetworkInstantiateNotifier(NetworkInstantiateNotifier notifier)
{
    gInstantiateNotifier = notifier;
}

void NotifyNetworkInstantiate(GameObject& root, const NetworkMessageInfo& info)
{
    if (gInstantiateNotifier != nullptr)
        gInstantiateNotifier(root, info);
}

// A manager set by a live scope object wins over the global one. The result can still be null, and
// callers here test for that.
NetworkManager* GetCurrentNetworkViewManager()
{
    return gCurrentViewManager != nullptr ? gCurrentViewManager : GetNetworkManagerPtr();
}

// Saves the manager that was current so that the destructor can restore it. Scopes can therefore
// nest, provided they end in the reverse order of their creation. Passing null makes the global
// manager current again.
CurrentNetworkViewManagerScope::CurrentNetworkViewManagerScope(NetworkManager* manager)
    : m_Previous(gCurrentViewManager)
{
    gCurrentViewManager = manager;
}

CurrentNetworkViewManagerScope::~CurrentNetworkViewManagerScope()
{
    gCurrentViewManager = m_Previous;
}

// Script methods carrying the remote-call attribute become remote procedures of every manager.
static void InitializeNetworkViewClass()
{
    SetRPCMethodHandler(&NetworkManager::RegisterScriptRPCName);
}

// Undoes the registration above, so script methods are no longer reported to NetworkManager once
// the class has been cleaned up.
static void CleanupNetworkViewClass()
{
    SetRPCMethodHandler(nullptr);
}

ORBEL_IMPLEMENT_CLASS_WITH_CALLBACKS(NetworkView, &InitializeNetworkViewClass, nullptr, &CleanupNetworkViewClass)
ORBEL_IMPLEMENT_OBJECT_SERIALIZE(NetworkView)

NetworkView::NetworkView(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}

// A view has two registrations: one in a sending list, which LeaveLists ends, and one among all
// the manager's views, which the true argument selects. Both are skipped after ForgetManager,
// because the pointer is then null.
NetworkView::~NetworkView()
{
    LeaveLists();
    if (m_InAllViews && m_Manager != nullptr)
        m_Manager->RemoveView(*this, true);
}

template<class TransferFunction>
void NetworkView::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_StateSynchronization, "m_StateSynchronization");
    transfer.Transfer(m_Observed, "m_Observed");
    // The level prefix is not stored. A read replaces the ID and its type but keeps the prefix in
    // m_ViewID, which OnLoadedOrCreated sets for scene IDs. On a write the copy back puts the same
    // values in place.
    StoredViewID stored{m_ViewID.id, m_ViewID.isScene};
    transfer.Transfer(stored, "m_ViewID", kViewIDMetaFlag);
    m_ViewID.id = stored.m_ID;
    m_ViewID.isScene = stored.m_Type;
}

void NetworkView::OnLoadedOrCreated(int awakeMode)
{
    // The manager found at the first wake is kept, so a later change of the current manager does
    // not move the view. After ForgetManager, the next wake picks one again.
    if (m_Manager == nullptr)
        m_Manager = GetCurrentNetworkViewManager();
    // The flag keeps a view that wakes more than once from being registered twice.
    if (!m_InAllViews && m_Manager != nullptr)
    {
        m_Manager->AddView(*this, true);
        m_InAllViews = true;
    }
    // A view loaded with a level takes the level's prefix; a scene ID that another view of the
    // lists already carries (a copied view) or that is 0 is repaired to the next free one, the
    // same on every peer that loads the level in the same order.
    if ((awakeMode & 1) != 0 && m_ViewID.IsScene() && m_Manager != nullptr)
    {
        m_ViewID.levelPrefix = m_Manager->GetLevelPrefix();
        const NetworkViewID valid = m_Manager->ValidateSceneViewID(*this, m_ViewID);
        if (!(valid == m_ViewID))
        {
            // The returned ID replaces the whole struct, prefix included, so the level's prefix
            // has to be set once more.
            m_ViewID = valid;
            m_ViewID.levelPrefix = m_Manager->GetLevelPrefix();
        }
    }
    Super::OnLoadedOrCreated(awakeMode);
}

void NetworkView::Reset()
{
    Super::Reset();
    // A view with nothing to observe falls back to the transform of its own game object. An
    // observed component that still resolves is kept.
    if (m_Observed.Resolve() == nullptr && GetGameObjectPtr() != nullptr)
        m_Observed = static_cast<Component*>(GetGameObjectPtr()->GetTransformPtr());
}

// The list is chosen here from the synchronisation mode. Leaving first means that adding a view
// again, for example after its mode changed, cannot leave it in two lists. m_Membership is set
// before the manager is called, so GetListMembership already gives the new list during AddView.
void NetworkView::AddToManager()
{
    if (m_Manager == nullptr)
        return;
    LeaveLists();
    m_Membership = m_StateSynchronization != kNetworkStateOff ? kInSynchronizedList : kInUnsynchronizedList;
    m_Manager->AddView(*this, false);
}

void NetworkView::RemoveFromManager()
{
    LeaveLists();
}

// Safe to call repeatedly, since the second call finds kInNoList and does nothing. The membership
// is reset after RemoveView, so the manager can still ask which list the view is in. The
// registration among all views stays.
void NetworkView::LeaveLists()
{
    if (m_Membership != kInNoList && m_Manager != nullptr)
        m_Manager->RemoveView(*this, false);
    m_Membership = kInNoList;
}

Component* NetworkView::GetObserved()
{
    return m_Observed.Resolve();
}

void NetworkView::SetObserved(Component* component)
{
    m_Observed = component;
}

void NetworkView::SetGroup(uint32_t group)
{
    // The group is used as a bit position in a player's 32-bit send mask, so 31 is the highest
    // that fits.
    if (group > 31)
    {
        ErrorStringObject("Groups must be between 0 and 31.", GetInstanceID());
        return;
    }
    m_Group = group;
}

// Also works out the owner's address, which depends on the role of this peer. An ID of its own
// gives the peer's internal address, a server looks up other owners in its player table, and a
// client leaves the address of other owners empty.
void NetworkView::SetViewID(const NetworkViewID& id)
{
    if (m_Manager == nullptr)
        m_Manager = GetCurrentNetworkViewManager();
    NetworkManager* manager = m_Manager;
    if (manager != nullptr)
        manager->NetLog(2, "Assigning a view ID: old view ID '%s', new view ID '%s'\n", m_ViewID.ToString().c_str(),
                        id.ToString().c_str());
    m_Owner = SystemAddress();
    if (manager != nullptr)
    {
        const int owner = manager->GetViewIDOwner(id);
        // Without the test for a negative owner, an ID with no known owner (-1) would count as
        // this peer's own while its player ID is also -1.
        if (owner == manager->GetOwnPlayerID() && owner >= 0)
            m_Owner = manager->GetPeer().GetInternalID();
        else if (manager->IsServer())
            for (const NetworkPlayerEntry& entry : manager->GetPlayers())
                if (entry.playerID == owner)
                    m_Owner = entry.address;
        // Slots added here start in scope, while bits already set for lower player indices keep
        // their value.
        m_Scope.resize(manager->GetPlayerIndexCount(), true);
    }
    m_ViewID = id;
}

bool NetworkView::SetScope(int playerID, bool relevant)
{
    // Callers name players by ID, but the scope bits are held by player index, so the table entry
    // translates one into the other. A player without an index is refused like an unknown one.
    const NetworkPlayerEntry* entry = m_Manager != nullptr ? m_Manager->FindPlayerEntry(playerID) : nullptr;
    if (entry == nullptr || entry->playerIndex < 0)
    {
        ErrorStringObject(("Player index " + std::to_string(playerID) + " not found when setting scope in network view " +
                           m_ViewID.ToString())
                              .c_str(),
                          GetInstanceID());
        return false;
    }
    SetScopeBit(entry->playerIndex, relevant);
    return true;
}

void NetworkView::SetScopeBit(int index, bool inScope)
{
    if (index < 0)
        return;
    const size_t slot = static_cast<size_t>(index);
    const bool grown = slot >= m_Scope.size();
    // Slots skipped by the growth become out of scope. With 2 slots and index 4, slots 2 and 3 are
    // set to false and slot 4 takes the given value.
    if (grown)
        m_Scope.resize(slot + 1, false);
    m_Scope[slot] = inScope;
    if (m_Manager != nullptr)
        m_Manager->NetLog(1, grown ? "New scope index %d is now %s scope for %s" : "Scope index %d is now %s scope for %s",
                          index, inScope ? "in" : "out of", m_ViewID.ToString().c_str());
}

// A query that can change the view: an index beyond the stored bits counts as in scope, and that
// answer is recorded through SetScopeBit. A negative index is out of scope and records nothing.
bool NetworkView::IsInScope(int index)
{
    if (index < 0)
        return false;
    if (static_cast<size_t>(index) >= m_Scope.size())
    {
        SetScopeBit(index, true);
        return true;
    }
    return m_Scope[size_t(index)];
}

void NetworkView::SetInitialStateSent(int index, bool sent)
{
    if (index < 0)
        return;
    const size_t slot = static_cast<size_t>(index);
    if (slot < m_InitialStateSent.size())
    {
        m_InitialStateSent[slot] = sent;
        if (m_Manager != nullptr)
            m_Manager->NetLog(1, "Initial state being sent to index %d", index);
        return;
    }
    // Indices skipped by the growth are marked as not sent, so those players still get a full
    // state first.
    m_InitialStateSent.resize(slot + 1, false);
    if (sent)
        m_InitialStateSent[slot] = true;
}

// After this IsInitialStateSent is false for every index, so the next SendState treats each player
// it reaches as new and sends a full state. The owner's binary address is cleared as well.
void NetworkView::ClearInitialStateSent()
{
    m_InitialStateSent.clear();
    m_InitialStateSent.shrink_to_fit();
    m_Owner.binaryAddress = 0;
}

namespace
{
// The limits in this text repeat those of the long scene form in NetworkViewID::Write (14 bits of
// ID, 15 of prefix) and have to change with them.
const char* const kNoWireForm = "has no network form (scene IDs reach 16383 and level prefixes 32767).";

// A state that would carry a view ID no wire form holds is not sent: the receiver would read the
// fields after it out of place.
void ReportStateWithoutWireForm(NetworkManager& manager, const NetworkViewID& viewID)
{
    manager.NetGatedError("The state of view ID %s was not sent: a view ID in it %s", viewID.ToString().c_str(), kNoWireForm);
}
} // namespace

// The same branches run for writing and reading, so both peers must observe a component of the
// same kind. When nothing is observed the packer is left untouched. The helpers' own results are
// not used, because HasChanged covers a helper that packed nothing.
bool NetworkView::Pack(StateDeltaPacker& packer, const NetworkMessageInfo& info)
{
    Component* observed = GetObserved();
    if (observed == nullptr)
    {
        if (packer.IsReading())
            LogString("Receiving state for an object whose network view exists but the observed object no longer exists");
        return false;
    }
    if (observed->IsDerivedFrom(kRigidbodyClassID))
    {
        PackRigidbody(*observed, packer);
        return packer.HasChanged();
    }
    if (observed->IsDerivedFrom(kTransformClassID))
    {
        PackTransform(static_cast<Transform&>(*observed), packer);
        return packer.HasChanged();
    }
    if (observed->IsDerivedFrom(kAnimationClassID))
    {
        PackAnimation(*observed, packer);
        return packer.HasChanged();
    }
    // A script with no serializer installed drops through to the error below, like an unsupported
    // class.
    if (observed->IsDerivedFrom(kMonoBehaviourClassID) && gScriptSerializer != nullptr)
    {
        gScriptSerializer(*observed, packer, info);
        return packer.HasChanged();
    }
    if (packer.IsReading())
        ErrorString("Network View synchronization error. Received packet but the observed class is not supported as a "
                    "synchronization type");
    else if (m_Manager != nullptr && m_Manager->GetDebugLevel() >= 0)
        ErrorStringObject((std::string("Network View synchronization of  ") + Object::GetClassName(observed) +
                           " is not supported. Pack the state manually from a script.")
                              .c_str(),
                          GetInstanceID());
    return false;
}

void NetworkView::SendState(const SystemAddress& address, bool broadcast)
{
    // The manager is used without a test, so this may be called only on a view that has one.
    NetworkManager& manager = *m_Manager;
    // A copy, because the two lists below hold pointers into it. They stay valid even if script
    // code run by Pack changes the manager's table.
    const std::vector<NetworkPlayerEntry> players = manager.GetPlayers();
    std::vector<const NetworkPlayerEntry*> initial;
    std::vector<const NetworkPlayerEntry*> updates;
    for (const NetworkPlayerEntry& player : players)
    {
        const bool matches = broadcast ? player.address != address : player.address == address;
        // Each group has one bit in the player's mask: group 3 tests the value 8. The comparison
        // with 32 comes first because shifting a 32-bit value that far is undefined.
        const bool sendingEnabled = m_Group < 32 && (player.sendGroupMask & (1u << m_Group)) != 0;
        // A client passes this test for every entry of its table, whatever the address and the
        // mask.
        if (!((matches && sendingEnabled) || manager.IsClient()))
            continue;
        if (!IsInScope(player.playerIndex))
            continue;
        // The first call that reaches a player puts it in the initial list and marks it, so later
        // calls send it updates. No player is in both lists.
        if (!IsInitialStateSent(player.playerIndex))
        {
            initial.push_back(&player);
            SetInitialStateSent(player.playerIndex, true);
        }
        else
            updates.push_back(&player);
    }
    NetworkMessageInfo info;
    info.viewID = m_ViewID;
    const bool delta = m_StateSynchronization == kNetworkStateReliableDeltaCompressed;
    // Updates go before initial states because both replace m_LastSentState. If the initial block
    // ran first, the delta would be taken against the state just packed, and players waiting for
    // an update would miss the change.
    if (!updates.empty())
    {
        BitStream stream;
        if (!WriteStateHeader(stream, MSG_STATE_UPDATE, manager.GetPeer().GetTime(), m_ViewID))
        {
            ReportStateWithoutWireForm(manager, m_ViewID);
            return;
        }
        std::vector<uint8_t> baseline;
        StateDeltaPacker packer(stream, delta ? &m_LastSentState : nullptr, delta ? &baseline : nullptr, false);
        const bool changed = Pack(packer, info);
        if (packer.HasViewIDWithoutWireForm())
        {
            ReportStateWithoutWireForm(manager, m_ViewID);
            return;
        }
        // Without a change nothing is sent and the old baseline stays, so the next delta is still
        // measured from what the receivers hold.
        if (changed)
        {
            // A delta builds on the one before it, so it has to arrive, and in order. In the other
            // mode each update is complete in itself, so a lost one needs no resend and a late one
            // can be dropped.
            for (const NetworkPlayerEntry* player : updates)
                if (!manager.SendMessageTo(stream, delta ? RELIABLE_ORDERED : UNRELIABLE_SEQUENCED,
                                           player->address))
                    manager.NetGatedError("Failed to send state update");
            manager.NetLog(2, "Sending generic state update, broadcast %s, view ID '%s'\n", broadcast ? "on" : "off",
                           m_ViewID.ToString().c_str());
            m_LastSentState.swap(baseline);
        }
    }
    if (!initial.empty())
    {
        BitStream stream;
        if (!WriteStateHeader(stream, MSG_STATE_INITIAL, manager.GetPeer().GetTime(), m_ViewID))
        {
            ReportStateWithoutWireForm(manager, m_ViewID);
            return;
        }
        std::vector<uint8_t> empty;
        std::vector<uint8_t> baseline;
        // An empty baseline makes this a full state, and ReceiveState starts an initial state from
        // an empty one too.
        StateDeltaPacker packer(stream, delta ? &empty : nullptr, delta ? &baseline : nullptr, false);
        // The result is ignored on purpose of the protocol: in delta mode a receiver refuses
        // updates until an initial state has arrived, so one is sent even when Pack reports no
        // change.
        Pack(packer, info);
        if (packer.HasViewIDWithoutWireForm())
        {
            ReportStateWithoutWireForm(manager, m_ViewID);
            return;
        }
        for (const NetworkPlayerEntry* player : initial)
            if (!manager.SendMessageTo(stream, RELIABLE_ORDERED, player->address))
                manager.NetGatedError("Failed to send initial update");
        manager.NetLog(2, "Sending generic initial state update, broadcast %s, view ID '%s'\n", broadcast ? "on" : "off",
                       m_ViewID.ToString().c_str());
        // There is one baseline per view and not one per player, so the next delta for any player
        // starts from this state.
        m_LastSentState.swap(baseline);
    }
}

void NetworkView::ReceiveState(BitStream& stream, const NetworkMessageInfo& info, int identifier)
{
    NetworkManager* manager = m_Manager;
    const bool delta = m_StateSynchronization == kNetworkStateReliableDeltaCompressed;
    const bool initial = identifier == MSG_STATE_INITIAL;
    // Only a delta needs an earlier state to build on. In the other modes an update is applied
    // even if no initial state came first.
    if (!initial && !m_HasReceivedInitialState && delta)
    {
        if (manager != nullptr)
            manager->NetGatedError(
                "Received state update for view ID %s but no initial state has ever been sent. Ignoring message.\n",
                m_ViewID.ToString().c_str());
        return;
    }
    // An initial state starts from an empty baseline.
    const std::vector<uint8_t> empty;
    std::vector<uint8_t> baseline;
    StateDeltaPacker packer(stream, delta ? (initial ? &empty : &m_LastReceivedState) : nullptr,
                            delta ? &baseline : nullptr, true);
    Pack(packer, info);
    // Pack has applied nothing in this case for a transform, rigidbody or animation. Returning
    // here also keeps the old baseline and leaves the initial-state flag as it was.
    if (packer.HasNonFiniteValues())
    {
        if (manager != nullptr)
            manager->NetGatedError("Dropped a state for view ID %s: it holds values that are not finite numbers",
                                   m_ViewID.ToString().c_str());
        return;
    }
    if (initial)
        m_HasReceivedInitialState = true;
    if (manager != nullptr)
        manager->NetLog(2, "Received state update for view ID %s\n", m_ViewID.ToString().c_str());
    // The state just unpacked becomes the base of the next delta. Outside delta mode the packer
    // got no baseline to fill, so this stores an empty one.
    m_LastReceivedState.swap(baseline);
}

// Tests the connection, then the group, then the ID, and writes the view ID as the first field of
// the block. Callers must append the mode bits next and drop the block when this returns false.
bool NetworkView::StartRPC(const char* name, BitStream& block)
{
    if (m_Manager == nullptr || m_Manager->GetPeerType() == kDisconnected)
    {
        ErrorStringObject("Can't send RPC function since no connection was started.", GetInstanceID());
        return false;
    }
    if (!m_Manager->GetSendingEnabled(static_cast<int>(m_Group)))
    {
        m_Manager->NetLog(1, "RPC %s is ignored since the group of its network view is disabled.", name);
        return false;
    }
    // Write puts nothing in the block when the ID does not fit a form.
    if (!m_ViewID.Write(block))
    {
        ErrorStringObject(("RPC " + std::string(name) + " was not sent: the view ID " + m_ViewID.ToString() + " of its network view " +
                           kNoWireForm)
                              .c_str(),
                          GetInstanceID());
        return false;
    }
    return true;
}

bool NetworkView::RPC(const char* name, int mode, const ArgumentWriter& writeArguments)
{
    NetworkManager* manager = m_Manager;
    BitStream block;
    if (!StartRPC(name, block))
        return false;
    block.WriteBits(static_cast<uint32_t>(mode) & 7u, 3);
    // Remembers where the arguments begin. A view ID in a 16-bit form followed by the 3 mode bits
    // gives 19.
    const size_t argumentsStart = block.GetNumberOfBitsUsed();
    if (writeArguments && !writeArguments(block))
        return false;
    // The low two bits choose the receivers. The bit of value 4 is masked out, so a call that has
    // it set still runs here.
    if ((mode & 3) == kRPCAll)
    {
        NetworkMessageInfo info;
        // The peer's clock is divided by 1000 to give seconds, so 2500 becomes 2.5.
        info.timestamp = static_cast<double>(manager->GetPeer().GetTime()) / 1000.0;
        info.sender = manager->GetOwnPlayerID();
        info.viewID = m_ViewID;
        // The invoker expects the read position at the arguments, past the view ID and mode. It
        // goes back to 0 afterwards so that SendRPC gets the block from its start. The local
        // result is ignored: a call that no script here handles is still sent.
        block.SetReadOffset(argumentsStart);
        InvokeNetworkRPC(*this, name, block, info);
        block.SetReadOffset(0);
    }
    manager->SendRPC(name, mode, block, m_ViewID, m_Group);
    return true;
}

bool NetworkView::RPCToPlayer(const char* name, int targetPlayerID, const ArgumentWriter& writeArguments)
{
    NetworkManager* manager = m_Manager;
    BitStream block;
    if (!StartRPC(name, block))
        return false;
    block.WriteBits(kRPCTarget, 3);
    int connection = targetPlayerID;
    // One bit after the mode says whether the receiver is the target. False means it is. True is
    // followed by the target's 32-bit player ID, and the block goes to the first player in the
    // client's table for relaying: for an unlisted player 4 the client writes true, then 4. With
    // an empty table the connection is -1.
    if (manager->FindPlayerEntry(targetPlayerID) != nullptr)
        block.WriteBit(false);
    else if (manager->IsClient())
    {
        block.WriteBit(true);
        block.WriteI32(targetPlayerID);
        connection = manager->GetPlayers().empty() ? -1 : manager->GetPlayers().front().playerID;
    }
    else
    {
        // A server has nobody to relay through, so a target missing from its table ends the call.
        ErrorStringObject("Can't send RPC function because the target is not connected to the server.",
                          GetInstanceID());
        return false;
    }
    if (writeArguments && !writeArguments(block))
        return false;
    manager->SendRPCToPlayer(name, connection, block, m_Group);
    return true;
}
