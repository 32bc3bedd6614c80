namespace OrbelEngine
{
    public partial class Light : Behaviour
    {
    }

    public partial class LightProbeGroup : Component
    {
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
