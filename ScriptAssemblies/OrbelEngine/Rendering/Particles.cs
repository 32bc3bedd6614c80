namespace OrbelEngine
{
    public partial class ParticleSystem : Component
    {
    }

    // The legacy particle components.
    public partial class ParticleEmitter : Component
    {
    }

    public partial class ParticleAnimator : Component
    {
    }
}
