using System.Collections;
using OrbelEngine;

// Drives the rider's two trails from its state: the first while it pedals fully airborne, the
// second while it pedals with the rear wheel on the ground. The two slowest device generations
// keep a short first trail and no second one.
public class TrailQualityGate : MonoBehaviour
{
    public const string TrailAName = "RiderTrailA";
    public const string TrailBName = "RiderTrailB";
    static readonly int[] kLowEndGenerations = { 8, 9 };

    [System.NonSerialized] public TrailEffectBase trailA;
    [System.NonSerialized] public TrailEffectBase trailB;
    [System.NonSerialized] public RiderState state;
    [System.NonSerialized] public bool trailBActive;

    void Start()
    {
        SetUp();
    }

    void Update()
    {
        UpdateTrails();
    }

    static TrailEffectBase TrailNamed(string name)
    {
        GameObject o = GameObject.Find(name);
        return o != null ? o.GetComponent<TrailEffectBase>() : null;
    }

    public void SetUp()
    {
        trailA = TrailNamed(TrailAName);
        trailB = TrailNamed(TrailBName);
        GameObject rider = GameObject.Find(LevelObjectNames.Rider);
        state = rider != null ? rider.GetComponent<RiderState>() : null;
        if (System.Array.IndexOf(kLowEndGenerations, (int)iPhone.generation) >= 0)
        {
            trailBActive = false;
            if (trailB != null)
            {
                trailB.emitEnabled = false;
                trailB.enabled = false;
            }
            if (trailA != null)
            {
                trailA.pointCapacity = 6;
                trailA.appearance.lifetime = 0.5f;
            }
        }
        else
        {
            trailBActive = true;
        }
    }

    public void UpdateTrails()
    {
        if (state == null)
            return;
        bool riding = state.pedalling && !state.crashed;
        if (trailA != null)
            trailA.emitEnabled = riding && state.frontWheelAirborne && state.rearWheelAirborne && state.frontPointClear &&
                                 state.rearPointClear;
        if (trailBActive && trailB != null)
            trailB.emitEnabled = riding && !state.rearWheelAirborne;
    }

    public void ResetTrails()
    {
        if (trailA != null)
            trailA.ResetTrails(false);
        if (trailBActive && trailB != null)
            trailB.ResetTrails(false);
    }
}

// An effect that follows a scene object and is shown from a crash until the rider's reset; off on
// the low-end device generations. The effect is the first other behaviour of its own object.
public class EffectFollower : MonoBehaviour
{
    // The two objects it can follow: the rider with targetMode 1, else its tumbling body.
    public const string FirstTargetName = "Rider";
    public const string SecondTargetName = "RagdollHips";
    static readonly int[] kLowEndGenerations = { 8, 9 };

    [System.NonSerialized] public GameObject target;
    [System.NonSerialized] public Behaviour effect;
    public float heightOffset;
    public int targetMode;
    public bool effectAllowed = true;

    void Start()
    {
        SetUp();
    }

    void LateUpdate()
    {
        Follow();
    }

    public void SetUp()
    {
        effect = null;
        foreach (Behaviour b in GetComponents<Behaviour>())
            if (b != this)
            {
                effect = b;
                break;
            }
        target = GameObject.Find(targetMode == 1 ? FirstTargetName : SecondTargetName);
        if (System.Array.IndexOf(kLowEndGenerations, (int)iPhone.generation) >= 0)
        {
            effectAllowed = false;
            if (effect != null)
                effect.enabled = false;
        }
        else
        {
            effectAllowed = true;
        }
    }

    public void Follow()
    {
        if (!effectAllowed || target == null)
            return;
        Vector3 at = target.transform.position;
        transform.position = new Vector3(at.x, at.y + heightOffset, at.z);
    }

    public void ShowEffect()
    {
        if (effect != null && effectAllowed)
            effect.enabled = true;
    }

    public void HideEffect()
    {
        if (effect != null && effectAllowed)
            effect.enabled = false;
    }
}
