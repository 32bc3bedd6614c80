using System.Collections;
using OrbelEngine;

// Turns trick input into airborne tricks and reports them to the scoring.
public class TrickAnimator : MonoBehaviour
{
    public void OnFlipPositive() {}
    public void OnFlipNegative() {}
    public void OnBalanceEnded() {}
    public void ResetTricks() {}
}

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
