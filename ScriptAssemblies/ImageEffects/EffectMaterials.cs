using OrbelEngine;

// How the effects keep the materials and textures they make: made from the shader on first use
// with the effect's hide flags, destroyed at once when the effect is switched off.
static class EffectMaterials
{
    public const int kOwnedHideFlags = 13;

    public static Material Made(Shader shader, ref Material field, int hideFlags)
    {
        if (!field)
        {
            field = new Material(shader);
            field.hideFlags = hideFlags;
        }
        return field;
    }

    public static Material Made(Shader shader, ref Material field)
    {
        return Made(shader, ref field, kOwnedHideFlags);
    }

    public static void Drop(Object made)
    {
        if (made)
            Object.DestroyImmediate(made);
    }
}

// What the effects do when the engine refuses a temporary (a source under their reduction
// factor wide or high gives a side of 0): the frame is copied unchanged, and whatever was had
// goes back to the pool, rather than drawing into no texture, which is the screen.
static class EffectTemporaries
{
    public static bool Refused(RenderTexture source, RenderTexture destination, RenderTexture first, RenderTexture second)
    {
        return Refused(source, destination, new[] { first, second });
    }

    public static bool Refused(RenderTexture source, RenderTexture destination, RenderTexture[] taken)
    {
        bool all = true;
        foreach (RenderTexture texture in taken)
            all = all && texture;
        if (all)
            return false;
        foreach (RenderTexture texture in taken)
            if (texture)
                RenderTexture.ReleaseTemporary(texture);
        Graphics.Blit(source, destination);
        return true;
    }
}
