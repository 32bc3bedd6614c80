using System;
using System.Collections.Generic;

// Makes one more node of a pool when its free list is empty.
public delegate void PoolGrowCallback();

// How a pool grows: the callback that makes one node, and whether it may.
public class PoolGrowthSettings
{
    public PoolGrowCallback growCallback;
    public bool autoGrow;

    public event PoolGrowCallback GrowCallback
    {
        add { growCallback = (PoolGrowCallback)Delegate.Combine(growCallback, value); }
        remove { growCallback = (PoolGrowCallback)Delegate.Remove(growCallback, value); }
    }

    public void SetGrowCallback(PoolGrowCallback callback)
    {
        growCallback = callback;
    }

    public void Grow()
    {
        growCallback();
    }
}

// The base of script objects recycled instead of made and collected during play. Each pool keeps
// two intrusive doubly linked lists bounded by sentinel nodes, the active list (visited every
// frame by the pool's owner) and the free list, threaded through the nodes' own links, so handing
// out and giving back never allocates. A pool is named by its id, the index into the registry.
public class PooledNode
{
    protected PooledNode activeEnd;
    protected PooledNode freeEnd;
    public PooledNode next;
    public PooledNode prev;
    public PooledNode freeNext;
    public PooledNode freePrev;

    static List<PooledNode> activeHeads;
    static List<PooledNode> activeEnds;
    static List<PooledNode> freeHeads;
    static List<PooledNode> freeEnds;
    static List<PoolGrowthSettings> growthSettings;
    static int poolCount;

    static PooledNode()
    {
        activeHeads = new List<PooledNode>();
        activeEnds = new List<PooledNode>();
        freeHeads = new List<PooledNode>();
        freeEnds = new List<PooledNode>();
        growthSettings = new List<PoolGrowthSettings>();
        poolCount = 0;
    }

    public static int RegisterPool()
    {
        growthSettings.Add(new PoolGrowthSettings());
        PooledNode head = new PooledNode(), end = new PooledNode();
        activeHeads.Add(head);
        activeEnds.Add(end);
        head.next = end;
        end.prev = head;
        PooledNode freeHead = new PooledNode(), freeTail = new PooledNode();
        freeHeads.Add(freeHead);
        freeEnds.Add(freeTail);
        freeHead.freeNext = freeTail;
        freeTail.freePrev = freeHead;
        return poolCount++;
    }

    public void AttachToPool(int poolId)
    {
        activeEnd = activeEnds[poolId];
        freeEnd = freeEnds[poolId];
    }

    public static void SetGrowCallback(int poolId, PoolGrowCallback callback)
    {
        growthSettings[poolId].growCallback = callback;
        growthSettings[poolId].autoGrow = true;
    }

    public static PooledNode FirstActive(int poolId)
    {
        return activeHeads[poolId].next;
    }

    public static PooledNode ActiveEnd(int poolId)
    {
        return activeEnds[poolId];
    }

    public static PooledNode FirstFree(int poolId)
    {
        return freeHeads[poolId].freeNext;
    }

    public static PooledNode FreeEnd(int poolId)
    {
        return freeEnds[poolId];
    }

    // Hands out the free list's first node, appended to the active list; null when the list is
    // empty and the pool may not grow, or when growing added no node.
    public static PooledNode Acquire(int poolId)
    {
        PooledNode node = freeHeads[poolId].freeNext;
        if (node == null || node.freeNext == null)
        {
            PoolGrowthSettings growth = growthSettings[poolId];
            if (!growth.autoGrow)
                return null;
            growth.Grow();
            node = freeHeads[poolId].freeNext;
            // A callback that made no node leaves the end sentinel first: it is never handed out.
            if (node == null || node.freeNext == null)
                return null;
        }
        node.RemoveFromFreeList();
        node.AddToActiveList();
        return node;
    }

    public void AddToFreeList()
    {
        freeNext = freeEnd;
        freePrev = freeEnd.freePrev;
        freeEnd.freePrev.freeNext = this;
        freeEnd.freePrev = this;
    }

    public void RemoveFromFreeList()
    {
        freePrev.freeNext = freeNext;
        freeNext.freePrev = freePrev;
    }

    public void AddToActiveList()
    {
        next = activeEnd;
        prev = activeEnd.prev;
        activeEnd.prev.next = this;
        activeEnd.prev = this;
    }

    // Leaves the node's own links as they were, so a walk that releases it goes on to its
    // former successor.
    public void RemoveFromActiveList()
    {
        prev.next = next;
        next.prev = prev;
    }

    public void Release()
    {
        RemoveFromActiveList();
        AddToFreeList();
    }

    public void Activate()
    {
        RemoveFromFreeList();
        AddToActiveList();
    }

    public virtual void UpdateNode()
    {
    }
}
