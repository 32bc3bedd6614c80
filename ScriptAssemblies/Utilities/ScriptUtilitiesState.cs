using System;
using OrbelEngine;

// A digest of the simulated state the script utilities keep in managed memory, for the engine's
// determinism checks: every trail component's points (in instance-ID order) and every running
// echo tween, as a 64-bit FNV-1a over their exact bits.
public static class ScriptUtilitiesState
{
    const ulong kOffset = 14695981039346656037ul;
    const ulong kPrime = 1099511628211ul;

    static ulong Add(ulong hash, int value)
    {
        for (int i = 0; i < 4; ++i, value >>= 8)
            hash = (hash ^ (byte)value) * kPrime;
        return hash;
    }

    static ulong Add(ulong hash, float value)
    {
        return Add(hash, BitConverter.ToInt32(BitConverter.GetBytes(value), 0));
    }

    static ulong Add(ulong hash, Vector4 value)
    {
        return Add(Add(Add(Add(hash, value.x), value.y), value.z), value.w);
    }

    public static long Digest()
    {
        ulong hash = kOffset;
        TrailEffectBase[] trails = OrbelEngine.Object.FindObjectsOfType<TrailEffectBase>();
        Array.Sort(trails, (a, b) => a.GetInstanceID().CompareTo(b.GetInstanceID()));
        foreach (TrailEffectBase trail in trails)
            hash = trail.AddToDigest(hash);
        hash = Add(hash, EchoTween.FramesCounter);
        if (EchoTween.PoolId >= 0)
            for (PooledNode node = PooledNode.FirstActive(EchoTween.PoolId), end = PooledNode.ActiveEnd(EchoTween.PoolId); node != end;
                 node = node.next)
            {
                var tween = node as EchoTween;
                if (tween == null)
                    continue;
                hash = Add(Add(Add(Add(hash, tween.kind), tween.elapsed), tween.delay), tween.offsets);
                hash = Add(Add(Add(Add(hash, tween.loops), tween.counter), tween.atlasFrame), tween.currentFrame);
            }
        return (long)hash;
    }

    internal static ulong AddPoint(ulong hash, TrailPoint point)
    {
        Vector3 p = point.position;
        return Add(Add(Add(Add(Add(Add(hash, p.x), p.y), p.z), point.sequence), point.age), point.pathLength);
    }

    internal static ulong AddCount(ulong hash, int count)
    {
        return Add(hash, count);
    }
}
