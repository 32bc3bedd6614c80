namespace OrbelEngine
{
    // A rectangle of a texture drawn by sprite renderers.
    public partial class Sprite : Object
    {
    }
}

namespace OrbelEngine.Sprites
{
    // Texture coordinates and padding of sprites.
    public partial class DataUtility
    {
    }
}
