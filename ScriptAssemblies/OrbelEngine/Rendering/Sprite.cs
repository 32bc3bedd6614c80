namespace OrbelEngine
{
    // A rectangle of a texture drawn by sprite renderers.
    public partial class Sprite : Object
    {
        // Made by the engine only: scripts use Create.
        private Sprite()
        {
        }

        public static Sprite Create(Texture2D texture, Rect rect, Vector2 pivot, float pixelsToUnits, uint extrude, SpriteMeshType meshType, Vector4 border)
        {
            return INTERNAL_CALL_Create(texture, ref rect, ref pivot, pixelsToUnits, extrude, (int)meshType, ref border);
        }

        public static Sprite Create(Texture2D texture, Rect rect, Vector2 pivot, float pixelsToUnits, uint extrude, SpriteMeshType meshType)
        {
            return Create(texture, rect, pivot, pixelsToUnits, extrude, meshType, Vector4.zero);
        }

        public static Sprite Create(Texture2D texture, Rect rect, Vector2 pivot, float pixelsToUnits, uint extrude)
        {
            return Create(texture, rect, pivot, pixelsToUnits, extrude, SpriteMeshType.Tight, Vector4.zero);
        }

        public static Sprite Create(Texture2D texture, Rect rect, Vector2 pivot, float pixelsToUnits)
        {
            return Create(texture, rect, pivot, pixelsToUnits, 0, SpriteMeshType.Tight, Vector4.zero);
        }

        public static Sprite Create(Texture2D texture, Rect rect, Vector2 pivot)
        {
            return Create(texture, rect, pivot, 100.0f, 0, SpriteMeshType.Tight, Vector4.zero);
        }

        // Where the texture rectangle lies within the sprite's rect.
        public Vector2 textureRectOffset
        {
            get
            {
                Vector2 offset;
                Internal_GetTextureRectOffset(this, out offset);
                return offset;
            }
        }
    }

    // The geometry Sprite.Create makes: the full rectangle, or a mesh around the opaque pixels.
    public enum SpriteMeshType
    {
        FullRect = 0,
        Tight = 1,
    }
}

namespace OrbelEngine.Sprites
{
    // Texture coordinates and padding of sprites.
    public partial class DataUtility
    {
        // The texture coordinates inside the border: (left, bottom, right, top).
        public static Vector4 GetInnerUV(Sprite sprite)
        {
            Vector4 uv;
            GetInnerUV(sprite, out uv);
            return uv;
        }

        // The texture coordinates of the whole texture rectangle.
        public static Vector4 GetOuterUV(Sprite sprite)
        {
            Vector4 uv;
            GetOuterUV(sprite, out uv);
            return uv;
        }

        // The transparent margins the texture rectangle leaves of the rect: left, bottom, right, top.
        public static Vector4 GetPadding(Sprite sprite)
        {
            Vector4 padding;
            GetPadding(sprite, out padding);
            return padding;
        }

        // The size the borders need.
        public static Vector2 GetMinSize(Sprite sprite)
        {
            Vector2 size;
            Internal_GetMinSize(sprite, out size);
            return size;
        }
    }
}
