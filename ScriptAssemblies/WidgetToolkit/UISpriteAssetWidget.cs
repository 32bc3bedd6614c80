using System;
using OrbelEngine;

// One engine sprite asset (a texture with a rectangle, its packed part and that part's offset)
// drawn as a widget in any of the image draw modes, with a slicing border of its own. An
// animation can hand it the next sprite, which it takes at its next frame.
public class UISpriteAssetWidget : UIQuadSpriteBase
{
    public Sprite engineSprite;
    public Material material;
    public Shader shader;
    public Sprite pendingSprite;
    public Vector4 border = Vector4.zero;
    public int premultipliedState = -1;

    // The sprite whose unreadable rectangles were last reported, so a stored widget logs once.
    [NonSerialized] Sprite reportedSprite;

    public Sprite GetEngineSprite()
    {
        return engineSprite;
    }

    public void SetEngineSprite(Sprite value)
    {
        if (engineSprite == value)
            return;
        LeavePanel();
        engineSprite = value;
        pendingSprite = null;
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
        material = value;
        premultipliedState = -1;
        MarkForRefill();
    }

    public override Shader GetShader()
    {
        return ShaderFor(material, ref shader);
    }

    // With a material set the shader is only kept for later: the material's shader draws.
    public override void SetShader(Shader value)
    {
        if (shader == value)
            return;
        LeavePanel();
        shader = value;
        if (material == null)
        {
            premultipliedState = -1;
            MarkForRefill();
        }
    }

    public override Texture GetMainTexture()
    {
        if (engineSprite != null)
            return engineSprite.texture;
        return material != null ? material.mainTexture : null;
    }

    public override bool IsPremultipliedAlpha()
    {
        if (premultipliedState == -1)
        {
            Shader s = GetShader();
            premultipliedState = s != null && s.name.Contains(ToolkitTexts.PremultipliedMarker) ? 1 : 0;
        }
        return premultipliedState == 1;
    }

    public override Vector4 GetBorder()
    {
        return border;
    }

    public override void SetBorder(Vector4 value)
    {
        StoreBorder(ref border, value);
    }

    // A sprite packed other than as a rectangle has no texture rectangle: reading it raises, and
    // the widget then draws nothing, reporting it once per sprite.
    bool ReadSpriteRects(out Rect full, out Rect packed, out Vector2 offset)
    {
        full = packed = new Rect();
        offset = Vector2.zero;
        if (engineSprite == null)
            return false;
        try
        {
            full = engineSprite.rect;
            packed = engineSprite.textureRect;
            offset = engineSprite.textureRectOffset;
            return true;
        }
        catch (Exception e)
        {
            if (reportedSprite != engineSprite)
            {
                reportedSprite = engineSprite;
                Debug.LogError(ToolkitTexts.SpriteNotRectanglePacked + name + ": " + e.Message, this);
            }
            return false;
        }
    }

    // The rectangle less the sprite's trimmed margins (where its texture rectangle lies inside
    // its full rectangle), narrowed by the drawn portion.
    public override Vector4 GetContentEdges()
    {
        Rect full, packed;
        Vector2 offset;
        if (GetDrawMode() == UIQuadDrawMode.Tiled || !ReadSpriteRects(out full, out packed, out offset))
            return PaddedContentEdges(false, 0, 0, 0, 0, 0, 0, false, border);
        return PaddedContentEdges(true, Mathf.RoundToInt(full.width), Mathf.RoundToInt(full.height),
                                  Mathf.RoundToInt(offset.x), Mathf.RoundToInt(offset.y),
                                  Mathf.RoundToInt(full.width - packed.width - offset.x),
                                  Mathf.RoundToInt(full.height - packed.height - offset.y), false, border);
    }

    public override void EmitGeometry(BetterList<Vector3> vertices, BetterList<Vector2> uvs, BetterList<Color32> colors)
    {
        Texture tex = GetMainTexture();
        if (tex == null || engineSprite == null)
            return;
        Rect full, outer;
        Vector2 offset;
        if (!ReadSpriteRects(out full, out outer, out offset))
            return;
        Rect inner = InsideBorder(outer, border);
        float tw = tex.width, th = tex.height;
        int k = vertices.count;
        FillQuads(vertices, uvs, colors, ToTexCoords(outer, tw, th), ToTexCoords(inner, tw, th));
        if (onFilled != null)
            onFilled(this, k, vertices, uvs, colors);
    }

    // The sprite's full size in even units; sliced sprites with borders keep their size.
    public override void SnapToPixels()
    {
        base.SnapToPixels();
        UIQuadDrawMode mode = GetDrawMode();
        if (mode == UIQuadDrawMode.Tiled || GetMainTexture() == null || engineSprite == null)
            return;
        if (mode != UIQuadDrawMode.Plain && mode != UIQuadDrawMode.Filled && HasBorder())
            return;
        Rect full = engineSprite.rect;
        SetWidth(EvenUp(Mathf.RoundToInt(full.width)));
        SetHeight(EvenUp(Mathf.RoundToInt(full.height)));
    }

    // An animation's next sprite is taken here, once per frame.
    protected override void FrameTick()
    {
        if (pendingSprite != null)
        {
            if (pendingSprite != engineSprite)
                SetEngineSprite(pendingSprite);
            pendingSprite = null;
        }
        base.FrameTick();
    }
}
