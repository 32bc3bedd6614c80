namespace OrbelEngine
{
    // Fog, ambient light, skybox and halo settings of the scene.
    public partial class RenderSettings : Object
    {
    }

    // The quality levels and the settings of the current one.
    public partial class QualitySettings : Object
    {
    }

    // The scene's lightmaps and light probes.
    public partial class LightmapSettings : Object
    {
    }

    // Baked light probe data.
    public partial class LightProbes : Object
    {
    }
}
