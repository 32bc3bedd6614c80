using System.Collections.Generic;
using OrbelEngine;

// Small behaviours of the level and menu scenes; they do their work once their scenes exist.


// Starts the level-finish sequence when the rider state allows it; enabled by the finish zone
// once the rider enters it, it checks every frame from then on.
public class StateAchievementTrigger : MonoBehaviour
{
    [System.NonSerialized] public LevelAchievements levelAchievements;
    [System.NonSerialized] public RiderState riderState;

    void Start()
    {
        Setup();
    }

    void Update()
    {
        CheckFinish();
    }

    public void Setup()
    {
        GameObject rider = GameObject.Find(LevelObjectNames.Rider);
        levelAchievements = rider != null ? rider.GetComponent<LevelAchievements>() : null;
        riderState = rider != null ? rider.GetComponent<RiderState>() : null;
    }

    public void CheckFinish()
    {
        if (riderState == null || levelAchievements == null)
            return;
        if (riderState.frontWheelAirborne && riderState.rearWheelAirborne)
            return;
        if (!riderState.finished && riderState.riding && riderState.launched && !riderState.stopped)
            levelAchievements.StartFinishSequenceOnce();
    }
}

// The finish zone's trigger: the rider's entry enables the zone's finish check.
public class FinishZoneRelay : MonoBehaviour
{
    // The rider's colliders inside the zone, each once: the finish check runs while there is one,
    // so a rider put back at the start by a restart does not finish its next run at once. A
    // collider is counted out by itself, not by whose it is when it leaves: a crash takes the
    // bike's body off the rider, and its leaving must still count. One disabled or destroyed
    // inside the zone may never report its leaving, so it drops out at the next frame.
    [System.NonSerialized] public List<Collider> riderColliders = new List<Collider>();

    static bool IsRider(Collider other)
    {
        return (other.attachedRigidbody != null && other.attachedRigidbody.gameObject.name == LevelObjectNames.Rider) ||
               other.transform.root.name == LevelObjectNames.Rider;
    }

    void Update()
    {
        if (riderColliders.Count == 0)
            return;
        riderColliders.RemoveAll(c => c == null || !c.enabled);
        if (riderColliders.Count == 0)
            SetCheck(false);
    }

    void OnTriggerEnter(Collider other)
    {
        if (other == null || riderColliders.Contains(other) || !IsRider(other))
            return;
        riderColliders.Add(other);
        SetCheck(true);
    }

    void OnTriggerExit(Collider other)
    {
        if (!riderColliders.Remove(other))
            return;
        if (riderColliders.Count == 0)
            SetCheck(false);
    }

    void SetCheck(bool on)
    {
        StateAchievementTrigger trigger = GetComponent<StateAchievementTrigger>();
        if (trigger != null)
            trigger.enabled = on;
    }
}


// Fades a button's material.
public class ButtonMaterialFader : MonoBehaviour {}

// Shows the frame rate.
public class FrameRateDisplay : MonoBehaviour {}

