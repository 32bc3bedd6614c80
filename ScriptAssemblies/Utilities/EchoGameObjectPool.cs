using OrbelEngine;

// Pre-made echo objects handed out and given back through two lists (used and free) threaded
// through the objects' pool links, each bounded by sentinel echo objects.
public class EchoGameObjectPool
{
    EchoGameObject usedTail;
    EchoGameObject usedHead;
    EchoGameObject freeHead;
    EchoGameObject freeTail;
    internal GameObject usedTailObject;
    internal GameObject usedHeadObject;
    internal GameObject freeHeadObject;
    internal GameObject freeTailObject;

    public EchoGameObjectPool()
    {
        usedHead = MakeSentinel("Echo Pool Used Head", out usedHeadObject);
        usedTail = MakeSentinel("Echo Pool Used Tail", out usedTailObject);
        freeHead = MakeSentinel("Echo Pool Free Head", out freeHeadObject);
        freeTail = MakeSentinel("Echo Pool Free Tail", out freeTailObject);
        usedHead.poolNext = usedTail;
        usedTail.poolPrev = usedHead;
        freeHead.poolNext = freeTail;
        freeTail.poolPrev = freeHead;
    }

    static EchoGameObject MakeSentinel(string name, out GameObject holder)
    {
        holder = new GameObject(name);
        return holder.AddComponent<EchoGameObject>();
    }

    public void AddFree(EchoGameObject echo)
    {
        InsertBefore(echo, freeTail);
    }

    // The first free object, moved to the used list (not activated), or null.
    public EchoGameObject Take()
    {
        EchoGameObject result = freeHead.poolNext;
        if (result == freeTail)
            return null;
        result.inUse = true;
        Unlink(result);
        InsertBefore(result, usedTail);
        return result;
    }

    public void Give(EchoGameObject echo)
    {
        if (!echo.inUse)
            return;
        echo.inUse = false;
        Unlink(echo);
        InsertBefore(echo, freeTail);
    }

    public EchoGameObject Spawn()
    {
        return Take();
    }

    public void Despawn(EchoGameObject echo)
    {
        Give(echo);
    }

    static void InsertBefore(EchoGameObject echo, EchoGameObject end)
    {
        echo.poolNext = end;
        echo.poolPrev = end.poolPrev;
        end.poolPrev.poolNext = echo;
        end.poolPrev = echo;
    }

    static void Unlink(EchoGameObject echo)
    {
        echo.poolPrev.poolNext = echo.poolNext;
        echo.poolNext.poolPrev = echo.poolPrev;
    }
}
