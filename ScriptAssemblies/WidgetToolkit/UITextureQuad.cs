using OrbelEngine;

// A whole texture, or a rectangle of it in texture coordinates, without an atlas: backgrounds,
// photos and render targets, in any of the image draw modes. It draws with its material, or with
// its texture and a shader of its own; setting one of material and shader drops the other.
public class UITextureQuad : UIQuadSpriteBase
{
    public Texture texture;
    public Material material;
    public Shader shader;
    public Rect uvRegion = new Rect(0.0f, 0.0f, 1.0f, 1.0f);
    public Vector4 border = Vector4.zero;
    public int premultipliedState = -1;

    public override Texture GetMainTexture()
    {
        if (texture != null)
            return texture;
        return material != null ? material.mainTexture : null;
    }

    public override void SetMainTexture(Texture value)
    {
        if (texture == value)
            return;
        LeavePanel();
        texture = value;
        premultipliedState = -1;
        MarkForRefill();
    }

    public override Material GetMaterial()
    {
        return material;
    }

    public override void SetMaterial(Material value)
    {
        if (material == value)
            return;
        LeavePanel();
        shader = null;
        material = value;
        premultipliedState = -1;
        MarkForRefill();
    }

    public override Shader GetShader()
    {
        return ShaderFor(material, ref shader);
    }

    public override void SetShader(Shader value)
    {
        if (shader == value)
            return;
        LeavePanel();
        shader = value;
        premultipliedState = -1;
        material = null;
        MarkForRefill();
    }

    // Only a material's shader counts: a widget drawn with its own shader answers false.
    public override bool IsPremultipliedAlpha()
    {
        if (premultipliedState == -1)
            premultipliedState = UISpriteAtlas.HasPremultipliedShader(material) ? 1 : 0;
        return premultipliedState == 1;
    }

    public Rect GetUvRegion()
    {
        return uvRegion;
    }

    public void SetUvRegion(Rect value)
    {
        if (value.x != uvRegion.x || value.y != uvRegion.y || value.width != uvRegion.width || value.height != uvRegion.height)
        {
            uvRegion = value;
            MarkForRefill();
        }
    }

    public override Vector4 GetBorder()
    {
        return border;
    }

    public override void SetBorder(Vector4 value)
    {
        StoreBorder(ref border, value);
    }

    // An odd-sized texture drawn plain or filled loses one scaled unit on the right (left when
    // mirrored) and at the top (bottom when mirrored), while its texture coordinates still span
    // the whole region. A material's texture does not count.
    public override Vector4 GetContentEdges()
    {
        bool own = texture != null;
        return PaddedContentEdges(own, own ? texture.width : 0, own ? texture.height : 0, 0, 0, 0, 0, false, border);
    }

    public override void EmitGeometry(BetterList<Vector3> vertices, BetterList<Vector2> uvs, BetterList<Color32> colors)
    {
        Texture tex = GetMainTexture();
        if (tex == null)
            return;
        float tw = tex.width, th = tex.height;
        Rect outer = new Rect(uvRegion.x * tw, uvRegion.y * th, tw * uvRegion.width, th * uvRegion.height);
        Rect inner = InsideBorder(outer, border);
        int k = vertices.count;
        FillQuads(vertices, uvs, colors, ToTexCoords(outer, tw, th), ToTexCoords(inner, tw, th));
        if (onFilled != null)
            onFilled(this, k, vertices, uvs, colors);
    }

    // The whole texture's size in even units, whatever part of it is shown.
    public override void SnapToPixels()
    {
        base.SnapToPixels();
        UIQuadDrawMode mode = GetDrawMode();
        Texture tex = GetMainTexture();
        if (mode == UIQuadDrawMode.Tiled || tex == null)
            return;
        if (mode != UIQuadDrawMode.Plain && mode != UIQuadDrawMode.Filled && HasBorder())
            return;
        SetWidth(EvenUp(tex.width));
        SetHeight(EvenUp(tex.height));
    }
}
