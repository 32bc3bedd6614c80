using OrbelEngine;

// The two-player demo's race: the host network-instantiates the rider's ghost (a listed prefab)
// and keeps it on the rider; a joining player logs where the ghost is every 100 frames and cheers
// once through the ghost's network view, which the host logs.
public class DemoNetRace : MonoBehaviour
{
    // The ghost's cheer, on both sides: the sender's declaration checks the call's arguments, the
    // host's runs it.
    public class GhostCheers : MonoBehaviour
    {
        [RPC]
        void Cheer(NetworkPlayer player)
        {
            Debug.Log("DemoNetRace: player " + player + " cheered");
        }
    }

    const string kGhostName = "Ghost(Clone)";
    GameObject ghost;
    Transform rider;
    int frames;
    bool cheered;

    void OnServerInitialized()
    {
        GameObject prefab = Resources.Load("Ghost") as GameObject;
        if (prefab == null)
        {
            Debug.LogError("DemoNetRace: the ghost prefab is not in the resources");
            return;
        }
        GameObject riderObject = GameObject.Find("Rider");
        rider = riderObject != null ? riderObject.transform : null;
        Vector3 start = rider != null ? rider.position : Vector3.zero;
        ghost = Network.Instantiate(prefab, start, Quaternion.identity, 0) as GameObject;
        if (ghost != null)
        {
            ghost.AddComponent<GhostCheers>();
            Debug.Log("DemoNetRace: the ghost is network-instantiated as " + ghost.networkView.viewID);
        }
    }

    void Update()
    {
        if (Network.isServer)
        {
            if (ghost != null && rider != null)
                ghost.transform.position = rider.position;
            return;
        }
        if (!Network.isClient)
            return;
        if (ghost == null)
        {
            ghost = GameObject.Find(kGhostName);
            if (ghost == null)
                return;
            ghost.AddComponent<GhostCheers>();
        }
        if (!cheered && ghost.networkView != null)
        {
            ghost.networkView.RPC("Cheer", RPCMode.Server, Network.player);
            cheered = true;
        }
        if (++frames % 100 == 0)
        {
            Vector3 p = ghost.transform.position;
            Debug.Log(string.Format("DemoNetRace: the ghost is at ({0:F2}, {1:F2}, {2:F2})", p.x, p.y, p.z));
        }
    }
}
