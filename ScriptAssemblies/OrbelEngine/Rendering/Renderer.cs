namespace OrbelEngine
{
    // What draws a game object: materials, sorting, lightmap and visibility.
    public partial class Renderer : Component
    {
        public Renderer()
        {
        }
    }

    // Draws the mesh of its game object's mesh filter, one sub-mesh per material slot.
    public partial class MeshRenderer : Renderer
    {
    }

    // Draws a mesh deformed by bones and blend shapes.
    public partial class SkinnedMeshRenderer : Renderer
    {
        public SkinnedMeshRenderer()
        {
        }

        // Kept for old scripts: every renderer skins the same way, whatever is set.
        public bool legacySkinFlag
        {
            get { return true; }
            set { }
        }
    }

    // A polyline drawn as a strip facing the camera.
    public partial class LineRenderer : Renderer
    {
        public void SetWidth(float start, float end)
        {
            INTERNAL_CALL_SetWidth(this, start, end);
        }

        public void SetColors(Color start, Color end)
        {
            INTERNAL_CALL_SetColors(this, ref start, ref end);
        }

        public void SetVertexCount(int count)
        {
            INTERNAL_CALL_SetVertexCount(this, count);
        }

        public void SetPosition(int index, Vector3 position)
        {
            INTERNAL_CALL_SetPosition(this, index, ref position);
        }
    }

    // A fading strip behind a moving object.
    public partial class TrailRenderer : Renderer
    {
        public TrailRenderer()
        {
        }
    }

    public partial class SpriteRenderer : Renderer
    {
        public Sprite sprite
        {
            get { return GetSprite_INTERNAL(); }
            set { SetSprite_INTERNAL(value); }
        }
    }

    public partial class ParticleSystemRenderer : Renderer
    {
    }

    // The renderer of the legacy particle emitters.
    public partial class ParticleRenderer : Renderer
    {
    }
}
