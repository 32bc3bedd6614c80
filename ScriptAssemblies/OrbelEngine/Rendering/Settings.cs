namespace OrbelEngine
{
    // How fog thickens with the distance from the camera.
    public enum FogMode
    {
        Linear = 1,
        Exponential = 2,
        ExponentialSquared = 3,
    }

    // How the scene's lightmaps are used: one lightmap a set, a far and a near one, or a colour
    // and a direction lightmap.
    public enum LightmapsMode
    {
        Single = 0,
        Dual = 1,
        Directional = 2,
    }

    // How shadow maps follow the camera: fitted closely to the view, or stable as it turns.
    public enum ShadowProjection
    {
        CloseFit = 0,
        StableFit = 1,
    }

    // The bones that move each vertex of a skinned mesh.
    public enum BlendWeights
    {
        OneBone = 1,
        TwoBones = 2,
        FourBones = 4,
    }

    // Fog, ambient light, skybox and halo settings of the scene.
    public partial class RenderSettings : Object
    {
        public RenderSettings()
        {
        }
    }

    // The quality levels and the settings of the current one.
    public partial class QualitySettings : Object
    {
        public QualitySettings()
        {
        }

        // Applies the expensive changes too (those that rebuild the rendering surface).
        public static void SetQualityLevel(int index)
        {
            SetQualityLevel(index, true);
        }

        public static void IncreaseLevel()
        {
            IncreaseLevel(false);
        }

        public static void DecreaseLevel()
        {
            DecreaseLevel(false);
        }
    }

    // One lightmap set of the scene: its lightmap and, for dual lightmaps, the indirect one.
    public sealed class LightmapData
    {
        internal Texture2D m_Lightmap;
        internal Texture2D m_IndirectLightmap;

        public Texture2D lightmap
        {
            get { return m_Lightmap; }
            set { m_Lightmap = value; }
        }

        // Another name of lightmap.
        public Texture2D primaryLightmap
        {
            get { return m_Lightmap; }
            set { m_Lightmap = value; }
        }

        public Texture2D indirectLightmap
        {
            get { return m_IndirectLightmap; }
            set { m_IndirectLightmap = value; }
        }
    }

    // The scene's lightmaps and light probes.
    public sealed partial class LightmapSettings : Object
    {
        public LightmapSettings()
        {
        }
    }

    // Baked light probe data.
    public sealed partial class LightProbes : Object
    {
        public LightProbes()
        {
        }

        // The 27 coefficients blended at the position into the array, starting the search from
        // the renderer's last cell when one is given.
        public void GetInterpolatedLightProbe(Vector3 position, Renderer renderer, float[] coefficients)
        {
            INTERNAL_CALL_GetInterpolatedLightProbe(ref position, renderer, coefficients);
        }
    }
}
