namespace OrbelEngine
{
    // Queued and immediate mesh and texture drawing, blits and render targets.
    public partial class Graphics
    {
    }

    // Immediate-mode geometry with the script's own matrices and viewport.
    public partial class GL
    {
    }

    // Frustum planes and bounds tests.
    public partial class GeometryUtility
    {
    }

    // Scene-view helpers; the player draws none of them.
    public partial class Gizmos
    {
    }
}
