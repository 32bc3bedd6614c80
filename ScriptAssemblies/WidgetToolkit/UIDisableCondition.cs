// Whether a trigger deactivates its target once the effect finished; the value is the tween
// direction after which it does.
public enum UIDisableCondition
{
    DisableAfterReverse = -1,
    DoNotDisable = 0,
    DisableAfterForward = 1,
}
