namespace OrbelEngine
{
    // Text drawn as a mesh in the scene.
    public partial class TextMesh : Component
    {
    }
}
