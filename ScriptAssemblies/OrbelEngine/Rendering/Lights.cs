namespace OrbelEngine
{
    public partial class Light : Behaviour
    {
    }

    public partial class LightProbeGroup : Component
    {
    }

    public partial class Projector : Behaviour
    {
    }

    public partial class LensFlare : Behaviour
    {
    }

    // A camera's own skybox material.
    public partial class Skybox : Behaviour
    {
    }
}
