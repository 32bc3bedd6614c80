using OrbelEngine;

// Turns contacts of the rider's body parts with deadly surfaces into the crash message: layers 13
// and 18 are deadly always, layer 9 unless the rider-assist option is on; nothing is deadly while
// the launch animation runs.
public class CrashContactRelay : MonoBehaviour
{
    const int kPlatformLayer = 9;
    const int kGroundLayer = 13;
    const int kSlowGroundLayer = 18;

    [System.NonSerialized] public RiderState riderState;
    [System.NonSerialized] public bool assistOn;

    void Start()
    {
        Setup();
    }

    public void Setup()
    {
        riderState = GameObject.Find(LevelObjectNames.Rider).GetComponent<RiderState>();
        assistOn = PlayerPrefs.GetInt(GameKeys.RiderAssistKey) == 1;
    }

    void OnTriggerEnter(Collider other)
    {
        OnBodyContact(other);
    }

    public void OnBodyContact(Collider other)
    {
        int layer = other.gameObject.layer;
        if (!riderState.stopped && riderState.riding)
        {
            if ((layer == kGroundLayer || layer == kSlowGroundLayer) && !riderState.launchAnimating)
            {
                SendMessageUpwards(RiderPhysics.CrashMessage, SendMessageOptions.DontRequireReceiver);
                return;
            }
        }
        if (riderState.stopped || !riderState.riding)
            return;
        if (layer != kPlatformLayer || assistOn)
            return;
        if (!riderState.launchAnimating)
            SendMessageUpwards(RiderPhysics.CrashMessage, SendMessageOptions.DontRequireReceiver);
    }
}
