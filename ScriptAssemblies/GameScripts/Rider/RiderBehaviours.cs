using System.Collections;
using OrbelEngine;

// Keeps the rider's trails where the device can afford them.
public class TrailQualityGate : MonoBehaviour
{
    public void ResetTrails() {}
}

// An effect that follows a scene object and is shown after a crash; off on the low-end device
// generations.
public class EffectFollower : MonoBehaviour
{
    public Behaviour effect;
    public bool effectAllowed = true;

    public void SwitchOn()
    {
        if (effect != null && effectAllowed)
            effect.enabled = true;
    }

    public void SwitchOff()
    {
        if (effect != null && effectAllowed)
            effect.enabled = false;
    }
}
