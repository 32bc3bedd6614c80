// Which way a property binding copies.
public enum UIBindingDirection
{
    SourceToTarget = 0,
    TargetToSource = 1,
    BothWays = 2,
}
