// How a panel's batches number their render queues.
public enum UIQueueMode
{
    AfterPrevious = 0,
    FromBase = 1,
    SharedBase = 2,
}
