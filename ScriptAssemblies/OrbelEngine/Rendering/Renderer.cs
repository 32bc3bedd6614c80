namespace OrbelEngine
{
    // What draws a game object: materials, sorting, lightmap and visibility.
    public partial class Renderer : Component
    {
    }

    public partial class SkinnedMeshRenderer : Renderer
    {
    }

    public partial class LineRenderer : Renderer
    {
    }

    public partial class TrailRenderer : Renderer
    {
    }

    public partial class SpriteRenderer : Renderer
    {
    }

    public partial class ParticleSystemRenderer : Renderer
    {
    }

    // The renderer of the legacy particle emitters.
    public partial class ParticleRenderer : Renderer
    {
    }
}
