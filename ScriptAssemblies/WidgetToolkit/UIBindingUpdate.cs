// On which engine callback a property binding copies.
public enum UIBindingUpdate
{
    AtStart = 0,
    EveryUpdate = 1,
    EveryLateUpdate = 2,
    EveryFixedUpdate = 3,
}
