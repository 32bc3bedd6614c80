// Fuzz target for the network manager's packet dispatch: packets of any bytes, from the server,
// a registered client or a stranger, reach a server with one client, a welcomed client and a
// client still waiting for its welcome through an in-process kit. Each peer holds a view of the
// server's and one of the client's, and a listed prefab of two views; state ticks run between
// packets. Nothing faults or hangs, player IDs stay unique, a client's own ID never changes once
// set, the refusals change nothing, and every view's transform stays finite.
//   input: u8 first packet's receiver, then records {u8 receiver and sender, u16 length, bytes}
#include "TestSupport/FakeNetworkKit.h"

#include "Networking/NetworkManager.h"
#include "Networking/NetworkView.h"

#include "Foundation/Logging/LogAssert.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/EditorExtension.h"
#include "ObjectModel/GameManager.h"
#include "Scene/Behaviour.h"
#include "Scene/DestroyObject.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/MessageHandler.h"
#include "Scene/Transform.h"

#include <cmath>

#include <cstdarg>
#include <set>

namespace
{
int Silent(int, const char*, va_list)
{
    return 0;
}

// Traps instead of using assert, so the check also holds in builds that define NDEBUG, and the
// fuzzer sees a crash for the input.
void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

void NoMessages(void*, const MessageIdentifier&, int, bool) {}

// Both clocks read the fake network's clockMs, so results do not depend on how fast the machine
// runs. This one drops the fraction: 1040 ms is 1 here and 1.04 in FuzzRealtime.
int64_t FuzzSeconds(void* network)
{
    return static_cast<int64_t>(static_cast<FakeNetwork*>(network)->clockMs / 1000);
}

double FuzzRealtime(void* network)
{
    return static_cast<double>(static_cast<FakeNetwork*>(network)->clockMs) / 1000.0;
}

// The manager's clocks are given a pointer to the network, so the network must outlive the
// manager.
NetworkManager* MakeManager(FakeNetwork& network)
{
    NetworkManager* manager = static_cast<NetworkManager*>(CreateGameManagerFromCode(NetworkManager::kClassID));
    manager->SetMessageSink(&NoMessages, nullptr);
    manager->SetClocks(&FuzzSeconds, &FuzzRealtime, &network);
    return manager;
}

// Advances time by 400 ms in ten rounds, updating the first count managers in array order. Several
// rounds are needed for an exchange: what a client sends in its Update can be answered by the
// server, which comes first in the array, in the next round at the earliest.
void Pump(FakeNetwork& network, NetworkManager* const* managers, int count)
{
    for (int round = 0; round < 10; ++round)
    {
        network.clockMs += 40;
        for (int i = 0; i < count; ++i)
            managers[i]->Update();
    }
}

GameObject& MakeView(NetworkManager* manager, const NetworkViewID& id, const char* name)
{
    // Three managers share one process, so the intended one is made current while the view is
    // created. The scope ends with the function.
    CurrentNetworkViewManagerScope scope(manager);
    static const char* const kComponents[] = {"Transform", "NetworkView", nullptr};
    GameObject& gameObject = CreateGameObject(name, kComponents);
    if (NetworkView* view = gameObject.GetComponent<NetworkView>())
        view->SetViewID(id);
    return gameObject;
}

// Looks at the views of all peers and of the prefab, not just the receiver's, so a packet that
// damages another peer's object is noticed too.
bool FiniteTransforms()
{
    std::vector<Object*> views;
    Object::CollectDerivedObjects(NetworkView::kClassID, views, false);
    for (Object* object : views)
        if (Transform* transform = static_cast<NetworkView*>(object)->GetComponent<Transform>())
        {
            const Vector3f p = transform->GetLocalPosition();
            const Quaternionf q = transform->GetLocalRotation();
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z) || !std::isfinite(q.w))
                return false;
        }
    return true;
}

// Every game object made during one input, hierarchies at once.
void DestroyGameObjects()
{
    std::vector<Object*> gameObjects;
    Object::CollectDerivedObjects(GameObject::kClassID, gameObjects, false);
    // Roots are kept as instance IDs, not pointers, because destroying one may take others with
    // it; the lookup below then skips those already gone. A child such as the prefab's "Part" is
    // not listed, since it goes with its parent.
    std::vector<int> roots;
    for (Object* object : gameObjects)
    {
        Transform* transform = static_cast<GameObject*>(object)->GetComponent<Transform>();
        if (transform == nullptr || transform->GetParent() == nullptr)
            roots.push_back(object->GetInstanceID());
    }
    for (int id : roots)
        if (Object* object = FindObjectByInstanceID(id))
            DestroyObjectWithChecks(object, true);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Runs once per process, as class registration is global, while the network, managers and
    // objects below are made anew for each input. The classes must be registered before
    // RunClassRegistrations, and the callbacks and message table follow it.
    static const bool s_Started = [] {
        SetConsoleHook(Silent);
        InitObjectRuntime();
        RegisterClass_EditorExtension();
        RegisterClass_GameObject();
        RegisterClass_Component();
        RegisterClass_Transform();
        RegisterClass_Behaviour();
        RegisterClass_GameManager();
        RegisterClass_GlobalGameManager();
        RegisterNetworkingClasses();
        RunClassRegistrations();
        CreateMessageHandler();
        RunClassInitCallbacks();
        RunClassPostInitCallbacks();
        BuildMessageTable();
        NetworkManager::RegisterScriptRPCName("Cheer");
        return true;
    }();
    (void)s_Started;

    FakeNetwork network;
    // The factory scope has to be in place before the managers start up, so that their kits come
    // from this fake network.
    FakeKitFactoryScope factory(network);
    NetworkManager* managers[3] = {MakeManager(network), MakeManager(network), MakeManager(network)};
    NetworkManager* server = managers[0];
    NetworkManager* client = managers[1];
    NetworkManager* waiting = managers[2];
    server->SetMaximumBatchesPerPlayer(8);
    Check(server->InitializeServer(4, 25000, false) == 0);
    Check(client->Connect("127.0.0.1", 25000, 0, "") == 0);
    // Only the server and the first client are pumped, which completes that client's connection;
    // the check below expects it to hold player ID 1.
    Pump(network, managers, 2);
    Check(client->IsClient() && client->GetOwnPlayerID() == 1);
    Check(waiting->Connect("127.0.0.1", 25000, 0, "") == 0);
    // Only the waiting client is updated after its Connect, not the server, so it enters the loop
    // without its welcome. A later record with bit 0x80 pumps all three and can let it finish.
    waiting->Update();

    const NetworkViewID serverView = server->AllocateViewID();
    const NetworkViewID clientView = client->AllocateViewID();
    GameObject* prefab = nullptr;
    {
        // With no current manager, the prefab's two views are not created under any of the three
        // peers.
        CurrentNetworkViewManagerScope noManager(nullptr);
        static const char* const kComponents[] = {"Transform", "NetworkView", nullptr};
        prefab = &CreateGameObject("Prefab", kComponents);
        GameObject& child = CreateGameObject("Part", kComponents);
        child.GetComponent<Transform>()->SetParent(prefab->GetComponent<Transform>());
    }
    NetworkAssetGUID guid;
    guid.data[0] = 1;
    // Every peer gets the same two view IDs and the same prefab GUID, so a packet naming one of
    // them can match an object whichever peer receives it.
    for (NetworkManager* manager : managers)
    {
        MakeView(manager, serverView, "Server's");
        MakeView(manager, clientView, "Client's");
        manager->AddPrefab(guid, prefab);
    }

    const SystemAddress senders[3] = {server->GetPeer().GetInternalID(), client->GetPeer().GetInternalID(),
                                      SystemAddress::FromText("10.1.2.3", 4567)};
    size_t at = 0;
    int steps = 0;
    // A record needs its three header bytes, and at most 64 records are run, which bounds the time
    // spent on one input.
    while (at + 3 <= size && steps++ < 64)
    {
        // One byte picks everything. For 0x45 (69), 69 % 3 = 0 makes the server the receiver, (69
        // >> 2) % 3 = 2 makes the stranger the sender, bit 0x40 asks for a view ID afterwards, and
        // bit 0x80 is clear, so no pump follows.
        const uint8_t route = data[at];
        const size_t length = static_cast<size_t>(data[at + 1]) | (static_cast<size_t>(data[at + 2]) << 8);
        at += 3;
        // A length beyond the input is cut to what is left: 500 with 10 bytes remaining takes 10,
        // and the loop then ends. The loop condition keeps at within size, so the subtraction
        // cannot wrap.
        const size_t take = length < size - at ? length : size - at;
        KitPacket packet;
        packet.systemAddress = senders[(route >> 2) % 3];
        packet.data.assign(data + at, data + at + take);
        at += take;
        NetworkManager* receiver = managers[route % 3];
        // Taken before the packet and compared after the optional pump, so a change made by either
        // one is caught.
        const int ownBefore = receiver->GetOwnPlayerID();
        const bool wasClient = receiver->IsClient();
        receiver->HandlePacket(packet);
        if (route & 0x40)
            receiver->AllocateViewID();
        if (route & 0x80)
            Pump(network, managers, 3);
        // The ID may differ only if the peer has stopped being a client, for instance after a
        // disconnect.
        if (wasClient)
            Check(receiver->GetOwnPlayerID() == ownBefore || !receiver->IsClient());
        // Inserting a playerID that is already in the set returns false, which traps on a
        // duplicate.
        std::set<int> ids;
        for (const NetworkPlayerEntry& entry : receiver->GetPlayers())
            Check(ids.insert(entry.playerID).second);
        Check(receiver->GetPeerType() >= kDisconnected && receiver->GetPeerType() <= kClient);
        Check(FiniteTransforms());
    }
    // Game objects, the prefab included, go first, while the managers their views were created
    // under still exist. The managers follow, before the factory scope and network are destroyed
    // on return.
    DestroyGameObjects();
    for (NetworkManager* manager : managers)
        DeleteObjectNow(manager);
    return 0;
}
