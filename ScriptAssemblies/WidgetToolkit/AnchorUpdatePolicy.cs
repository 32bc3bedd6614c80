// When a rectangle re-evaluates its anchors.
public enum AnchorUpdatePolicy
{
    OnceAfterEnable = 0,
    EachFrame = 1,
}
