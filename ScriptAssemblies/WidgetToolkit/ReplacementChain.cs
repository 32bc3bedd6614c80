using System;
using System.Collections.Generic;

// Walks of the replacement chains of atlases and fonts. Their replacements are fields that a loaded
// scene, a bundle or a script may set directly, so a chain may come back on itself: each walk ends
// there. The chain is followed two links at a time beside a second walk one link at a time; the two
// meet once it has come back on itself, by which time the faster walk has passed every link.
static class ReplacementChain
{
    // The object answering start's queries: the chain's last one. A chain that comes back on itself
    // is reported (once, by the flag) and left out: start answers for itself.
    public static T Answering<T>(T start, Func<T, T> next, ref bool loopReported) where T : OrbelEngine.Object
    {
        T slow = start, fast = start;
        for (;;)
        {
            for (int step = 0; step < 2; ++step)
            {
                T after = next(fast);
                if (after == null)
                    return fast;
                fast = after;
            }
            slow = next(slow);
            if (slow == fast)
            {
                if (!loopReported)
                    OrbelEngine.Debug.LogError(ToolkitTexts.ReplacementLoopIgnored + start.name, start);
                loopReported = true;
                return start;
            }
        }
    }

    // Whether the object is one of the chain's, from start on.
    public static bool Contains<T>(T start, T item, Func<T, T> next) where T : OrbelEngine.Object
    {
        if (item == null)
            return false;
        T slow = start, fast = start;
        for (;;)
        {
            for (int step = 0; step < 2; ++step)
            {
                if (fast == item)
                    return true;
                fast = next(fast);
                if (fast == null)
                    return false;
            }
            slow = next(slow);
            if (slow == fast)
                return fast == item;
        }
    }

    // The chain's objects in order, each once.
    public static List<T> Links<T>(T start, Func<T, T> next) where T : OrbelEngine.Object
    {
        var links = new List<T>();
        for (T link = start; link != null && !links.Contains(link); link = next(link))
            links.Add(link);
        return links;
    }
}
