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
    // The rider's colliders inside the zone: the finish check runs while there is one, so a rider
    // put back at the start by a restart does not finish its next run at once.
    [System.NonSerialized] public int riderCollidersInside;

    static bool IsRider(Collider other)
    {
        return (other.attachedRigidbody != null && other.attachedRigidbody.gameObject.name == LevelObjectNames.Rider) ||
               other.transform.root.name == LevelObjectNames.Rider;
    }

    void OnTriggerEnter(Collider other)
    {
        if (!IsRider(other))
            return;
        riderCollidersInside += 1;
        SetCheck(true);
    }

    void OnTriggerExit(Collider other)
    {
        if (!IsRider(other) || riderCollidersInside == 0)
            return;
        riderCollidersInside -= 1;
        if (riderCollidersInside == 0)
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

