// Network instantiation and destruction: a prefab copied on every peer with the same view IDs (one
// buffered call), and networked objects destroyed everywhere by view ID.

#include "Networking/NetworkManager.h"

#include "Networking/NetworkMessages.h"
#include "Networking/NetworkView.h"
#include "Networking/StateDeltaPacker.h"

#include "NetworkKit/MessageIdentifiers.h"
#include "NetworkKit/NetworkKitPeer.h"

#include "Foundation/Logging/LogAssert.h"
#include "Scene/CloneObject.h"
#include "Scene/DestroyObject.h"
#include "Scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace
{
// The most network views one instantiation may carry.
constexpr int32_t kMaximumInstantiateViews = 1024;
// The shortest wire form of a view ID.
constexpr size_t kShortestViewIDBits = 16;
// Marks a payload that clones the prefab's game object itself; any other value is an index into
// that object's components, so it is tested before the index is range-checked.
constexpr uint8_t kWholeGameObject = 255;

// The views of a hierarchy: a game object's own in component order, then its children's, depth
// first in child order.
void CollectViews(GameObject& gameObject, std::vector<NetworkView*>& views)
{
    // The visiting order is part of the protocol. The sender walks its prefab and every receiver
    // walks its clone, and IDs are paired with views by position alone. A root with view A, a
    // child with B, a grandchild under it with C and a second child with D give A, B, C, D on both
    // ends.
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        if (gameObject.GetComponentClassIDAtIndex(i) == NetworkView::kClassID)
            if (Component* component = gameObject.GetComponentPtrAtIndex(i))
                views.push_back(static_cast<NetworkView*>(component));
    Transform* transform = gameObject.GetComponent<Transform>();
    if (transform == nullptr)
        return;
    for (int i = 0; i < transform->GetChildCount(); ++i)
        if (Transform* child = transform->GetChild(i))
            CollectViews(child->GetGameObject(), views);
}

// The body of one instantiation call. WritePayload and ReadPayload must handle the fields in the
// same order, and group has to stay first because RPCNetworkInstantiate reads it alone before
// anything else.
struct InstantiatePayload
{
    int32_t group = 0;
    NetworkAssetGUID guid;
    uint8_t componentIndex = kWholeGameObject;
    Vector3f position{0, 0, 0};
    Quaternionf rotation{0, 0, 0, 1};
    std::vector<NetworkViewID> viewIDs;
};

void WritePayload(BitStream& stream, const InstantiatePayload& payload)
{
    stream.WriteI32(payload.group);
    for (uint32_t word : payload.guid.data)
        stream.WriteU32(word);
    stream.WriteU8(payload.componentIndex);
    for (float value : {payload.position.x, payload.position.y, payload.position.z})
        StateDeltaPacker::WriteFloat(stream, value);
    for (float value : {payload.rotation.x, payload.rotation.y, payload.rotation.z, payload.rotation.w})
        StateDeltaPacker::WriteFloat(stream, value);
    // The count goes ahead of the IDs so that the reader can check it before making room. A prefab
    // without views writes 0 and no IDs.
    stream.WriteI32(static_cast<int32_t>(payload.viewIDs.size()));
    for (const NetworkViewID& id : payload.viewIDs)
        id.Write(stream);
}

// False for a short block, a view-ID count past the bits left or the ceiling, or a pose that is
// not finite.
bool ReadPayload(BitStream& stream, InstantiatePayload& payload)
{
    if (!stream.ReadI32(payload.group))
        return false;
    for (uint32_t& word : payload.guid.data)
        if (!stream.ReadU32(word))
            return false;
    // Position x, y, z and then rotation x, y, z, w, in the order they were written. Each value is
    // tested as it arrives, so a NaN or infinity ends the read before it can reach a transform.
    float pose[7];
    if (!stream.ReadU8(payload.componentIndex))
        return false;
    for (float& value : pose)
        if (!StateDeltaPacker::ReadFloat(stream, value) || !std::isfinite(value))
            return false;
    payload.position = {pose[0], pose[1], pose[2]};
    payload.rotation = {pose[3], pose[4], pose[5], pose[6]};
    int32_t count = 0;
    // Tested before the resize, so a bad count never sizes the vector. With 40 bits left, 40 / 16
    // allows two IDs and a count of 3 is refused. Passing does not prove the IDs are complete,
    // since longer forms may still run out, hence the check on each read below.
    if (!stream.ReadI32(count) || count < 0 || count > kMaximumInstantiateViews ||
        static_cast<size_t>(count) > stream.GetNumberOfUnreadBits() / kShortestViewIDBits)
        return false;
    payload.viewIDs.resize(static_cast<size_t>(count));
    for (NetworkViewID& id : payload.viewIDs)
        if (!id.Read(stream))
            return false;
    return true;
}

} // namespace

// Fills both directions: guid to prefab for receivers, instance ID to guid for senders. Adding a
// guid again replaces its prefab, while an instance ID that is already listed keeps its first
// guid. A null prefab gets a guid entry only, so it can be looked up but not sent.
void NetworkManager::AddPrefab(const NetworkAssetGUID& guid, GameObject* prefab)
{
    m_AssetToPrefab[guid] = prefab;
    if (prefab != nullptr)
        m_PrefabLookup.emplace(prefab->GetInstanceID(), guid);
}

// Sends the call to the peers and then builds the local copy from the same bytes, so both sides
// run through InstantiateFromStream. Returns null when not connected, when the object is not a
// listed prefab or when it holds too many views.
Object* NetworkManager::Instantiate(Object& prefab, const Vector3f& position, const Quaternionf& rotation,
                                    uint32_t group)
{
    if (m_PeerType == kDisconnected)
    {
        NetError("Failed Network.Instantiate because we are not connected.");
        return nullptr;
    }
    GameObject* gameObject = nullptr;
    InstantiatePayload payload;
    if (prefab.Is<GameObject>())
        gameObject = static_cast<GameObject*>(&prefab);
    else if (prefab.Is<Component>())
    {
        // A component stands for its whole game object in the prefab lookup; its index travels
        // along so that each peer clones, and gets back, the matching component.
        Component& component = static_cast<Component&>(prefab);
        gameObject = component.GetGameObjectPtr();
        if (gameObject != nullptr)
            payload.componentIndex = static_cast<uint8_t>(gameObject->GetComponentIndex(&component));
    }
    if (gameObject == nullptr)
    {
        NetError("The prefab '%s' reference must be a component or game object.", prefab.GetName());
        return nullptr;
    }
    const auto found = m_PrefabLookup.find(gameObject->GetInstanceID());
    if (found == m_PrefabLookup.end())
    {
        NetError("The object %s must be a prefab in the project view.", gameObject->GetName());
        return nullptr;
    }
    std::vector<NetworkView*> views;
    CollectViews(*gameObject, views);
    if (views.size() > static_cast<size_t>(kMaximumInstantiateViews))
    {
        NetError("Failed Network.Instantiate of %s: it holds more than %d network views", gameObject->GetName(),
                 kMaximumInstantiateViews);
        return nullptr;
    }
    payload.group = static_cast<int32_t>(group);
    payload.guid = found->second;
    payload.position = position;
    payload.rotation = rotation;
    // IDs are allocated only after every refusal above, so a failed call uses none up. There is
    // one per view, in CollectViews order.
    for (size_t i = 0; i < views.size(); ++i)
        payload.viewIDs.push_back(AllocateViewID());
    BitStream stream;
    WritePayload(stream, payload);
    SendRPC("__RPCNetworkInstantiate", kRPCAll | kRPCBuffered, stream,
            payload.viewIDs.empty() ? NetworkViewID() : payload.viewIDs.front(), group);
    // Local reading must start at the first bit, whatever the send did to the read position.
    stream.SetReadOffset(0);
    return InstantiateFromStream(stream, m_Peer->GetInternalID(), m_Peer->GetTime());
}

// Shared by the local call and by received ones. It returns the cloned game object or component,
// or null with nothing cloned when the payload, the prefab or the component index does not hold
// up.
Object* NetworkManager::InstantiateFromStream(BitStream& stream, const SystemAddress& sender, uint64_t timestamp)
{
    InstantiatePayload payload;
    if (!ReadPayload(stream, payload))
    {
        NetError("Network.Instantiate from %s failed because its message is short or malformed",
                 sender.ToString().c_str());
        return nullptr;
    }
    const auto found = m_AssetToPrefab.find(payload.guid);
    if (found == m_AssetToPrefab.end())
    {
        NetError(
            "Network.Instantiate on the receiving client failed because the asset couldn't be found in the project");
        return nullptr;
    }
    // Finding the guid is not enough, as the stored reference can still resolve to null.
    GameObject* prefab = const_cast<PPtr<GameObject>&>(found->second).Resolve();
    if (prefab == nullptr)
    {
        NetError("Network.Instantiate sent component but found asset is not a prefab.");
        return nullptr;
    }
    Object* original = prefab;
    if (payload.componentIndex != kWholeGameObject)
    {
        if (payload.componentIndex >= prefab->GetComponentCount())
        {
            NetError("Network.Instantiate component index is out of bounds.");
            return nullptr;
        }
        original = prefab->GetComponentPtrAtIndex(payload.componentIndex);
        if (original == nullptr)
            return nullptr;
    }

    // Stays in force until the function returns, so it covers the cloning, the waking and the
    // notification.
    CurrentNetworkViewManagerScope scope(this);
    TempRemapTable table;
    Object* clone = CloneObjectImpl(*original, table);
    if (clone == nullptr)
        return nullptr;
    clone->SetName((std::string(clone->GetName()) + "(Clone)").c_str());
    // A cloned component leads back to its game object, because pose, views and notification all
    // belong to the object.
    GameObject* root =
        clone->Is<GameObject>() ? static_cast<GameObject*>(clone) : static_cast<Component*>(clone)->GetGameObjectPtr();
    if (Transform* transform = root != nullptr ? root->GetComponent<Transform>() : nullptr)
    {
        transform->SetPosition(payload.position);
        transform->SetRotationSafe(payload.rotation);
    }
    std::vector<NetworkView*> views;
    if (root != nullptr)
        CollectViews(*root, views);
    // Pairs by position up to the shorter list. With three views and two IDs, the first two views
    // get theirs, the third is left as cloned, and the mismatch is logged while the clone is kept.
    for (size_t i = 0; i < views.size() && i < payload.viewIDs.size(); ++i)
        views[i]->SetViewID(payload.viewIDs[i]);
    if (views.size() != payload.viewIDs.size())
        NetError("Network.Instantiate received non-matching number of view id's as contained in prefab");
    // Comes after name, pose and view IDs are set, so code that runs on waking finds them in
    // place.
    AwakeAndActivateClones(table);

    if (root != nullptr)
    {
        NetworkMessageInfo info;
        // The timestamp is divided by 1000, so 2500 reaches the scripts as 2.5. A copy made
        // locally carries this peer's own address and is reported under its own player ID.
        info.timestamp = static_cast<double>(timestamp) / 1000.0;
        info.sender = sender == m_Peer->GetInternalID() ? m_OwnPlayerID : GetPlayerIDOf(sender);
        NotifyNetworkInstantiate(*root, info);
    }
    return clone;
}

// The server's test of a received call before anything is cloned or relayed. It reads from a
// stream of its own, which leaves the caller's read position alone.
bool NetworkManager::CheckClientInstantiate(const RPCParameters& parameters, const NetworkPlayerEntry& sender)
{
    BitStream copy = BlockFromBits(parameters.input, parameters.numberOfBitsOfData);
    InstantiatePayload payload;
    const std::string from = parameters.sender.ToString();
    if (!ReadPayload(copy, payload))
    {
        NetError("Refused a Network.Instantiate from player %d (%s): its message is short or malformed",
                 sender.playerID, from.c_str());
        return false;
    }
    const std::string view = payload.viewIDs.empty() ? NetworkViewID().ToString() : payload.viewIDs.front().ToString();
    if (m_AssetToPrefab.find(payload.guid) == m_AssetToPrefab.end())
    {
        NetError("Refused a Network.Instantiate from player %d (%s) for view %s: the prefab is not listed",
                 sender.playerID, from.c_str(), view.c_str());
        return false;
    }
    // One bad ID refuses the whole call. If player 2 sends three IDs and one belongs to player 3,
    // nothing is created. Scene IDs are refused whoever sends them.
    for (const NetworkViewID& id : payload.viewIDs)
        if (id.IsScene() || m_Allocator.FindOwner(id) != sender.playerID)
        {
            NetError("Refused a Network.Instantiate from player %d (%s) for view %s: view ID %s is not in the "
                     "player's batches",
                     sender.playerID, from.c_str(), view.c_str(), id.ToString().c_str());
            return false;
        }
    return true;
}

// Handles a received instantiation: group filter, server check, local clone, then relay.
void NetworkManager::RPCNetworkInstantiate(const RPCParameters& parameters)
{
    NetworkManager& self = *static_cast<NetworkManager*>(parameters.userData);
    BitStream block = BlockFromBits(parameters.input, parameters.numberOfBitsOfData);
    int32_t group = 0;
    const NetworkPlayerEntry* entry = self.FindPlayer(parameters.sender);
    // The order matters: the entry is tested before it is dereferenced, and the group is held to 0
    // through 31 before the shift, which would be undefined at 32. Group 3 tests the mask against
    // 8.
    if (!block.ReadI32(group) || entry == nullptr || group < 0 || group >= 32 ||
        (entry->receiveGroupMask & (1u << group)) == 0)
    {
        self.NetLog(1, "Network.Instantiate was ignored since the group of the network view is disabled.");
        return;
    }
    if (self.m_PeerType == kServer && !self.CheckClientInstantiate(parameters, *entry))
        return;
    const uint64_t timestamp = parameters.hasTimestamp ? parameters.remoteTimestamp : self.m_Peer->GetTime();
    // The group was already taken from the block, and the clone then consumes the rest, so it is
    // rewound once before each use.
    block.SetReadOffset(0);
    self.InstantiateFromStream(block, parameters.sender, timestamp);
    block.SetReadOffset(0);
    self.RelayRPC(parameters.name, kRPCAll | kRPCBuffered, NetworkViewID(), static_cast<uint32_t>(group), timestamp,
                  parameters.sender, block);
}

// Destroys the local object first and then tells the others. A client sends only to player 0; any
// other peer broadcasts.
void NetworkManager::Destroy(const NetworkViewID& viewID)
{
    NetLog(1, "Destroying object with view ID '%s'", viewID.ToString().c_str());
    NetworkView* view = FindView(viewID);
    if (view == nullptr)
    {
        NetError("Couldn't destroy object because the associate network view was not found");
        return;
    }
    // Read while the view still exists, since the next line destroys its object and the group is
    // needed for sending.
    const uint32_t group = view->GetGroup();
    DestroyObjectWithChecks(view->GetGameObjectPtr(), false);
    BitStream stream;
    if (!viewID.Write(stream))
    {
        NetError("The destruction of view ID %s was not sent: the ID has no network form (scene IDs reach 16383 and level "
                 "prefixes 32767).",
                 viewID.ToString().c_str());
        return;
    }
    if (m_PeerType == kClient)
    {
        for (const NetworkPlayerEntry& entry : m_Players)
            if (entry.playerID == 0)
                SendRPCToPlayer("__RPCNetworkDestroy", entry.playerID, stream, group);
    }
    else
        BroadcastRPC("__RPCNetworkDestroy", stream, nullptr, nullptr, group);
}

// Handles a received destruction. The sender must be a known player, and on the server must also
// own the view ID.
void NetworkManager::RPCNetworkDestroy(const RPCParameters& parameters)
{
    NetworkManager& self = *static_cast<NetworkManager*>(parameters.userData);
    BitStream block = BlockFromBits(parameters.input, parameters.numberOfBitsOfData);
    NetworkViewID viewID;
    const NetworkPlayerEntry* entry = self.FindPlayer(parameters.sender);
    const std::string from = parameters.sender.ToString();
    if (entry == nullptr || !viewID.Read(block))
    {
        self.NetGatedError("Dropped a Network.Destroy from %s: not from a connected player, or too short",
                           from.c_str());
        return;
    }
    // A client destroys only the views whose IDs came from its own batches.
    if (self.m_PeerType == kServer && self.m_Allocator.FindOwner(viewID) != entry->playerID)
    {
        self.NetError("Refused a Network.Destroy from player %d (%s) for view %s: the player does not own the view",
                      entry->playerID, from.c_str(), viewID.ToString().c_str());
        return;
    }
    self.NetLog(2, "Network destroying view ID '%s'", viewID.ToString().c_str());
    uint32_t group = 0;
    // A view that is not found is logged with group 0, and the server still passes the message on,
    // as other peers may hold the object.
    if (NetworkView* view = self.FindView(viewID))
    {
        group = view->GetGroup();
        DestroyObjectWithChecks(view->GetGameObjectPtr(), false);
    }
    else
        self.NetError("Couldn't perform remote Network.Destroy because the network view '%s' could not be located.",
                      viewID.ToString().c_str());
    if (self.m_PeerType == kServer)
    {
        // Reading the view ID moved the position, so the block is rewound to be forwarded whole.
        block.SetReadOffset(0);
        self.BroadcastRPC(parameters.name, block, &parameters.sender, nullptr, group);
    }
}

// Destroys the objects whose view IDs the allocator assigns to this player. A client may do so
// only for itself.
void NetworkManager::DestroyPlayerObjects(int playerID)
{
    if (m_PeerType == kClient && playerID != m_OwnPlayerID)
    {
        NetError("A client can only destroy his own player objects, %d is a remote player", playerID);
        return;
    }
    NetLog(1, "Destroying objects belonging to player %d", playerID);
    int destroyed = 0;
    for (const std::vector<NetworkView*>* list : {&m_SynchronizedViews, &m_UnsynchronizedViews})
    {
        // Views leave the lists as they are destroyed; walk a copy and skip those already gone.
        const std::vector<NetworkView*> views = *list;
        for (NetworkView* view : views)
        {
            // Compares the pointer without following it, as it may already dangle. If one object
            // carries views A and B, destroying A's object removes both, B is skipped here, and
            // the count rises by 1.
            if (std::find(list->begin(), list->end(), view) == list->end())
                continue;
            // A copy of the ID, because Destroy goes on using it after the view is gone.
            const NetworkViewID id = view->GetViewID();
            if (m_Allocator.FindOwner(id) != playerID)
                continue;
            Destroy(id);
            ++destroyed;
        }
    }
    if (destroyed == 0)
        NetLog(1, "No objects for the given player ID were deleted %d", playerID);
}
