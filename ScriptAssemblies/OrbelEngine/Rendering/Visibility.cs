namespace OrbelEngine
{
    // One level of detail: drawn while its group covers more than this fraction of the screen's
    // height, with these renderers.
    public struct LOD
    {
        public float screenRelativeTransitionHeight;
        public Renderer[] renderers;

        public LOD(float screenRelativeTransitionHeight, Renderer[] renderers)
        {
            this.screenRelativeTransitionHeight = screenRelativeTransitionHeight;
            this.renderers = renderers;
        }
    }

    // Levels of detail of a group of renderers.
    public sealed partial class LODGroup : Component
    {
        public LODGroup()
        {
        }
    }

    public sealed partial class OcclusionArea : Component
    {
        public OcclusionArea()
        {
        }
    }

    public sealed partial class OcclusionPortal : Component
    {
        public OcclusionPortal()
        {
        }
    }

    public sealed partial class WindZone : Behaviour
    {
        public WindZone()
        {
        }
    }
}
