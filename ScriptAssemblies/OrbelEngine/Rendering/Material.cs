namespace OrbelEngine
{
    // A shader and, through its static members, the global shader state.
    public partial class Shader : Object
    {
    }

    // A shader with its property values and keywords.
    public partial class Material : Object
    {
    }

    // A material whose textures are generated from its inputs.
    public partial class ProceduralMaterial : Material
    {
    }

    // Per-object property values handed to renderers and draw calls; it owns native data.
    public partial class MaterialPropertyBlock
    {
    }
}
