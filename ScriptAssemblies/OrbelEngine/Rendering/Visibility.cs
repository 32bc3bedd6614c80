namespace OrbelEngine
{
    // Levels of detail of a group of renderers.
    public partial class LODGroup : Component
    {
    }

    public partial class OcclusionArea : Component
    {
    }

    public partial class OcclusionPortal : Component
    {
    }

    public partial class WindZone : Component
    {
    }
}
