namespace OrbelEngine
{
    // Text drawn as a mesh in the scene: the mesh renderer on the same game object shows the
    // laid-out text in the font's material. Each property change rebuilds the mesh once.
    public partial class TextMesh : Component
    {
        public TextMesh()
        {
        }
    }
}
