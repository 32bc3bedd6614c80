namespace OrbelEngine
{
    public enum LightType
    {
        Spot = 0,
        Directional = 1,
        Point = 2,
        Area = 3,
    }

    // Whether the forward renderer may light per vertex, must light per pixel or must light per
    // vertex (a light of that mode is never the scene's most important one).
    public enum LightRenderMode
    {
        Auto = 0,
        ForcePixel = 1,
        ForceVertex = 2,
    }

    public enum LightShadows
    {
        None = 0,
        Hard = 1,
        Soft = 2,
    }

    // A spot, directional or point light.
    public sealed partial class Light : Behaviour
    {
        public Light()
        {
        }

        // Retired values, kept so that older scripts still build: the two biases read 0 and the
        // attenuation flag reads true; what is set is dropped.
        public float shadowConstantBias
        {
            get { return 0.0f; }
            set { }
        }

        public float shadowObjectSizeBias
        {
            get { return 0.0f; }
            set { }
        }

        public bool attenuate
        {
            get { return true; }
            set { }
        }
    }

    // A set of light-probe positions; this player keeps none.
    public sealed partial class LightProbeGroup : Behaviour
    {
        public LightProbeGroup()
        {
        }
    }

    // Throws its material onto the geometry inside its frustum.
    public partial class Projector : Behaviour
    {
        public Projector()
        {
        }

        // Other names of orthographic and orthographicSize.
        public bool orthographicAlias
        {
            get { return orthographic; }
            set { orthographic = value; }
        }

        public float orthographicSizeAlias
        {
            get { return orthographicSize; }
            set { orthographicSize = value; }
        }
    }

    // The images a lens flare draws and their layout.
    public sealed partial class Flare : Object
    {
        public Flare()
        {
        }
    }

    // Draws a flare at its position, or along its forward axis when directional.
    public sealed partial class LensFlare : Behaviour
    {
        public LensFlare()
        {
        }
    }

    // A camera's own skybox material.
    public sealed partial class Skybox : Behaviour
    {
        public Skybox()
        {
        }
    }
}
