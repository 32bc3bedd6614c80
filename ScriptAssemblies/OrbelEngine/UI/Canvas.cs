using System.Collections.Generic;

namespace OrbelEngine
{
    // The 2D layout rectangle of a canvas element; the canvas and its own values place it.
    public partial class RectTransform : Component
    {
    }

    // The root of a retained UI: draws the UI renderers below it in few batches, over the screen
    // (renderMode 0) or among the scene for the cameras (renderMode 1).
    public partial class Canvas : Behaviour
    {
    }

    // UI geometry on the nearest canvas: quads of four vertices in the object's local space, a
    // tint, a material and a texture.
    public partial class UIRenderer : Component
    {
        // The first size vertices; whole quads are drawn.
        public void SetVertices(UIVertex[] vertices, int size)
        {
            INTERNAL_CALL_SetVertices(this, vertices, size);
        }

        public void SetVertices(List<UIVertex> vertices, int size)
        {
            INTERNAL_CALL_SetVertices(this, vertices != null ? vertices.ToArray() : null, size);
        }

        public void SetColor(Color color)
        {
            INTERNAL_CALL_SetColor(this, ref color);
        }
    }
}
