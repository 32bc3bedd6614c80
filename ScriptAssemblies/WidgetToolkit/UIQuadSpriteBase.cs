using OrbelEngine;

// The base of the widgets that draw one rectangular image cut from a texture. A subclass names
// the texture, the image's outer rectangle and the one inside its borders (texture coordinates,
// y upwards), the borders in pixels and the pixel scale; this class lays the image into the
// widget's rectangle plain, sliced into nine cells, tiled, filled by a fraction or with a mode
// per cell, as whole quads (bottom-left, top-left, top-right, bottom-right) in one colour.
public abstract class UIQuadSpriteBase : UIWidget
{
    public UIQuadDrawMode drawMode = UIQuadDrawMode.Plain;
    public UIQuadFillPattern fillPattern = UIQuadFillPattern.FullRadial;
    public float fillFraction = 1.0f;
    public bool fillInverted;
    public UIQuadMirror mirror = UIQuadMirror.None;
    public Rect innerUvRect;
    public Rect outerUvRect;
    public UIQuadRegionMode centerMode = UIQuadRegionMode.Stretched;
    public UIQuadRegionMode leftMode = UIQuadRegionMode.Stretched;
    public UIQuadRegionMode rightMode = UIQuadRegionMode.Stretched;
    public UIQuadRegionMode bottomMode = UIQuadRegionMode.Stretched;
    public UIQuadRegionMode topMode = UIQuadRegionMode.Stretched;

    // The column and row edges (positions) and texture edges of the fill being built; every
    // builder overwrites them.
    protected static Vector2[] quadPositionScratch = new Vector2[4];
    protected static Vector2[] quadUvScratch = new Vector2[4];

    // One tiling fill reports reaching the batch's vertex limit once.
    static bool s_TilingLimitReported;

    // --- Virtual operations ----------------------------------------------------------------------

    // Local units one texture pixel covers.
    public virtual float GetPixelScale()
    {
        return 1.0f;
    }

    // The image's material expects colours premultiplied by their alpha.
    public virtual bool IsPremultipliedAlpha()
    {
        return false;
    }

    public virtual void SetDrawMode(UIQuadDrawMode mode)
    {
        if (drawMode != mode)
        {
            drawMode = mode;
            MarkForRefill();
        }
    }

    public virtual UIQuadDrawMode GetDrawMode()
    {
        return drawMode;
    }

    // --- Settings --------------------------------------------------------------------------------

    public UIQuadMirror GetMirror()
    {
        return mirror;
    }

    public void SetMirror(UIQuadMirror value)
    {
        if (mirror != value)
        {
            mirror = value;
            MarkForRefill();
        }
    }

    public UIQuadFillPattern GetFillPattern()
    {
        return fillPattern;
    }

    public void SetFillPattern(UIQuadFillPattern value)
    {
        if (fillPattern != value)
        {
            fillPattern = value;
            changed = true;
        }
    }

    public float GetFillFraction()
    {
        return fillFraction;
    }

    // A fraction that is not a number shows nothing, like 0.
    public void SetFillFraction(float value)
    {
        float clamped = float.IsNaN(value) ? 0.0f : Mathf.Clamp01(value);
        if (clamped != fillFraction)
        {
            fillFraction = clamped;
            changed = true;
        }
    }

    public bool GetFillInverted()
    {
        return fillInverted;
    }

    public void SetFillInverted(bool value)
    {
        if (fillInverted != value)
        {
            fillInverted = value;
            changed = true;
        }
    }

    public bool HasBorder()
    {
        Vector4 b = GetBorder();
        return b.x != 0.0f || b.y != 0.0f || b.z != 0.0f || b.w != 0.0f;
    }

    static bool MirrorsHorizontally(UIQuadMirror m)
    {
        return m == UIQuadMirror.Horizontal || m == UIQuadMirror.Both;
    }

    static bool MirrorsVertically(UIQuadMirror m)
    {
        return m == UIQuadMirror.Vertical || m == UIQuadMirror.Both;
    }

    // (s0, t0, s1, t1) of the whole image, flipped by the mirror setting.
    public Vector4 GetContentUvs()
    {
        Rect r = outerUvRect;
        bool h = MirrorsHorizontally(mirror), v = MirrorsVertically(mirror);
        return new Vector4(h ? r.xMax : r.x, v ? r.yMax : r.y, h ? r.x : r.xMax, v ? r.y : r.yMax);
    }

    // The widget's colour at its effective alpha, premultiplied when the material wants it.
    public Color32 GetContentColor()
    {
        Color c = color;
        c.a = effectiveAlpha;
        if (IsPremultipliedAlpha())
            c = UIToolbox.PremultiplyAlpha(c);
        return c;
    }

    // A sliced widget is at least as large as its two borders, in even units.
    static int MinimumAcross(float border0, float border1)
    {
        return Mathf.Max(2, EvenUp(Mathf.RoundToInt(border0 + border1)));
    }

    bool KeepsBorders()
    {
        UIQuadDrawMode m = GetDrawMode();
        return m == UIQuadDrawMode.Sliced || m == UIQuadDrawMode.PerRegion;
    }

    public override int GetMinWidth()
    {
        if (!KeepsBorders())
            return 2;
        Vector4 b = GetBorder() * GetPixelScale();
        return MinimumAcross(b.x, b.z);
    }

    public override int GetMinHeight()
    {
        if (!KeepsBorders())
            return 2;
        Vector4 b = GetBorder() * GetPixelScale();
        return MinimumAcross(b.y, b.w);
    }

    // The widget's rectangle less an image's trimmed paddings, narrowed by the drawn portion with
    // the borders (in local units) kept whole. fw x fh is the image's full size in texels: drawn
    // plain or filled, the paddings scale with it and an odd full size gets one more unit on the
    // right and at the top, so texels stay whole; in the other modes the paddings are local
    // units; a tiled image, or none (hasImage false), keeps the whole rectangle. The scale is
    // (1 / fw) x w where scaleByReciprocal is set, else w / fw.
    protected Vector4 PaddedContentEdges(bool hasImage, int fw, int fh, int padL, int padB, int padR, int padT,
                                         bool scaleByReciprocal, Vector4 border)
    {
        Vector2 p = GetPivotFraction();
        float w = width, h = height;
        float x0 = -p.x * w, y0 = -p.y * h;
        float x1 = x0 + w, y1 = y0 + h;
        UIQuadDrawMode mode = GetDrawMode();
        if (hasImage && mode != UIQuadDrawMode.Tiled)
        {
            float sx = 1.0f, sy = 1.0f;
            if (fw > 0 && fh > 0 && (mode == UIQuadDrawMode.Plain || mode == UIQuadDrawMode.Filled))
            {
                if ((fw & 1) != 0)
                    padR += 1;
                if ((fh & 1) != 0)
                    padT += 1;
                sx = scaleByReciprocal ? (1.0f / fw) * w : w / fw;
                sy = scaleByReciprocal ? (1.0f / fh) * h : h / fh;
            }
            if (MirrorsHorizontally(mirror))
            {
                x0 += padR * sx;
                x1 -= padL * sx;
            }
            else
            {
                x0 += padL * sx;
                x1 -= padR * sx;
            }
            if (MirrorsVertically(mirror))
            {
                y0 += padT * sy;
                y1 -= padB * sy;
            }
            else
            {
                y0 += padB * sy;
                y1 -= padT * sy;
            }
        }
        float bw = border.x + border.z, bh = border.y + border.w;
        Vector4 r = drawnPortion;
        return new Vector4(Mathf.Lerp(x0, x1 - bw, r.x), Mathf.Lerp(y0, y1 - bh, r.y),
                           Mathf.Lerp(x0 + bw, x1, r.z), Mathf.Lerp(y0 + bh, y1, r.w));
    }

    // The material's shader; without a material the widget's own, found by the default name
    // when it has none yet (looked up again at the next query when the game lacks it).
    protected static Shader ShaderFor(Material material, ref Shader own)
    {
        if (material != null)
            return material.shader;
        if (own == null)
            own = Shader.Find(ToolkitTexts.DefaultShader);
        return own;
    }

    // Stores a border that differs under the engine's approximate comparison and refills.
    protected void StoreBorder(ref Vector4 stored, Vector4 value)
    {
        if (stored != value)
        {
            stored = value;
            MarkForRefill();
        }
    }

    // A texel rectangle (y upwards) less the border (left, bottom, right, top).
    protected static Rect InsideBorder(Rect outer, Vector4 b)
    {
        return Rect.MinMaxRect(outer.xMin + b.x, outer.yMin + b.y, outer.xMax - b.z, outer.yMax - b.w);
    }

    // Texel edges divided by the texture's size.
    protected static Rect ToTexCoords(Rect texels, float width, float height)
    {
        return Rect.MinMaxRect(texels.xMin / width, texels.yMin / height, texels.xMax / width, texels.yMax / height);
    }

    protected static int EvenUp(int value)
    {
        return (value & 1) != 0 ? value + 1 : value;
    }

    // --- Building the quads ----------------------------------------------------------------------

    public void FillQuads(BetterList<Vector3> positions, BetterList<Vector2> texCoords, BetterList<Color32> colors,
                          Rect outer, Rect inner)
    {
        outerUvRect = outer;
        innerUvRect = inner;
        s_TilingLimitReported = false;
        switch (GetDrawMode())
        {
        case UIQuadDrawMode.Plain:
            FillPlain(positions, texCoords, colors);
            break;
        case UIQuadDrawMode.Sliced:
            FillSliced(positions, texCoords, colors);
            break;
        case UIQuadDrawMode.Tiled:
            FillTiled(positions, texCoords, colors);
            break;
        case UIQuadDrawMode.Filled:
            FillFilled(positions, texCoords, colors);
            break;
        case UIQuadDrawMode.PerRegion:
            FillPerRegion(positions, texCoords, colors);
            break;
        }
    }

    public static void AddQuad(BetterList<Vector3> positions, BetterList<Vector2> texCoords, BetterList<Color32> colors,
                               float x0, float x1, float y0, float y1, float s0, float s1, float t0, float t1, Color color)
    {
        AppendQuad(positions, texCoords, colors, x0, x1, y0, y1, s0, s1, t0, t1, color);
    }

    static void AppendQuad(BetterList<Vector3> positions, BetterList<Vector2> texCoords, BetterList<Color32> colors,
                           float x0, float x1, float y0, float y1, float s0, float s1, float t0, float t1, Color32 c)
    {
        positions.Add(new Vector3(x0, y0, 0.0f));
        positions.Add(new Vector3(x0, y1, 0.0f));
        positions.Add(new Vector3(x1, y1, 0.0f));
        positions.Add(new Vector3(x1, y0, 0.0f));
        texCoords.Add(new Vector2(s0, t0));
        texCoords.Add(new Vector2(s0, t1));
        texCoords.Add(new Vector2(s1, t1));
        texCoords.Add(new Vector2(s1, t0));
        colors.Add(c);
        colors.Add(c);
        colors.Add(c);
        colors.Add(c);
    }

    // The four points of the scratch arrays as one quad.
    static void AppendScratch(BetterList<Vector3> positions, BetterList<Vector2> texCoords, BetterList<Color32> colors, Color32 c)
    {
        for (int k = 0; k < 4; ++k)
        {
            positions.Add(new Vector3(quadPositionScratch[k].x, quadPositionScratch[k].y, 0.0f));
            texCoords.Add(quadUvScratch[k]);
            colors.Add(c);
        }
    }

    protected void FillPlain(BetterList<Vector3> positions, BetterList<Vector2> texCoords, BetterList<Color32> colors)
    {
        Vector4 d = GetContentEdges();
        Vector4 uv = GetContentUvs();
        AppendQuad(positions, texCoords, colors, d.x, d.z, d.y, d.w, uv.x, uv.z, uv.y, uv.w, GetContentColor());
    }

    static bool IsZero(Vector4 b)
    {
        return b.x == 0.0f && b.y == 0.0f && b.z == 0.0f && b.w == 0.0f;
    }

    // Column and row edges of the nine cells (scratch x and y) and their texture edges, mirrored
    // borders swapping sides.
    void BuildCellEdges(Vector4 b, Vector4 d)
    {
        Vector2[] p = quadPositionScratch, t = quadUvScratch;
        Rect outer = outerUvRect, inner = innerUvRect;
        p[0].x = d.x;
        p[3].x = d.z;
        p[0].y = d.y;
        p[3].y = d.w;
        if (MirrorsHorizontally(mirror))
        {
            p[1].x = p[0].x + b.z;
            p[2].x = p[3].x - b.x;
            t[0].x = outer.xMax;
            t[1].x = inner.xMax;
            t[2].x = inner.x;
            t[3].x = outer.x;
        }
        else
        {
            p[1].x = p[0].x + b.x;
            p[2].x = p[3].x - b.z;
            t[0].x = outer.x;
            t[1].x = inner.x;
            t[2].x = inner.xMax;
            t[3].x = outer.xMax;
        }
        if (MirrorsVertically(mirror))
        {
            p[1].y = p[0].y + b.w;
            p[2].y = p[3].y - b.y;
            t[0].y = outer.yMax;
            t[1].y = inner.yMax;
            t[2].y = inner.y;
            t[3].y = outer.y;
        }
        else
        {
            p[1].y = p[0].y + b.y;
            p[2].y = p[3].y - b.w;
            t[0].y = outer.y;
            t[1].y = inner.y;
            t[2].y = inner.yMax;
            t[3].y = outer.yMax;
        }
    }

    // Nine cells, column by column from the left, each column from the bottom; the centre may be
    // hidden. Edges are not clamped: a widget smaller than its borders overlaps its cells.
    protected void FillSliced(BetterList<Vector3> positions, BetterList<Vector2> texCoords, BetterList<Color32> colors)
    {
        Vector4 b = GetBorder() * GetPixelScale();
        if (IsZero(b))
        {
            FillPlain(positions, texCoords, colors);
            return;
        }
        Color32 c = GetContentColor();
        BuildCellEdges(b, GetContentEdges());
        Vector2[] p = quadPositionScratch, t = quadUvScratch;
        for (int i = 0; i < 3; ++i)
        {
            for (int j = 0; j < 3; ++j)
            {
                if (i == 1 && j == 1 && centerMode == UIQuadRegionMode.Hidden)
                    continue;
                AppendQuad(positions, texCoords, colors, p[i].x, p[i + 1].x, p[j].y, p[j + 1].y,
                           t[i].x, t[i + 1].x, t[j].y, t[j + 1].y, c);
            }
        }
    }

    // The image inside its borders at its pixel scale, in local units.
    Vector2 TileSize(Texture tex)
    {
        return new Vector2(innerUvRect.width * tex.width, innerUvRect.height * tex.height) * GetPixelScale();
    }

    // A tile of a few pixels over a large widget would append quads without bound and, past the
    // batch's vertex limit, empty the whole batch: tiling stops at that limit, with one error.
    bool RoomForQuad(BetterList<Vector3> positions)
    {
        if (positions.count + 4 < UIDrawBatch.kVertexLimit)
            return true;
        if (!s_TilingLimitReported)
        {
            s_TilingLimitReported = true;
            Debug.LogError(ToolkitTexts.TilingStopped + name, this);
        }
        return false;
    }

    // Tiles the area [x0, x1] x [y0, y1] with the texture span (s0..s1, t0..t1) per tile, along x,
    // along y or both; rows bottom to top, each from the left; the last column and row are cut
    // with their texture coordinates interpolated. False once the vertex limit was reached.
    bool TileArea(BetterList<Vector3> positions, BetterList<Vector2> texCoords, BetterList<Color32> colors,
                  float x0, float y0, float x1, float y1, float s0, float s1, float t0, float t1,
                  Vector2 tile, bool alongX, bool alongY, Color32 c)
    {
        float y = y0;
        while (y < y1)
        {
            float yt = y1, tt = t1;
            if (alongY)
            {
                yt = y + tile.y;
                if (yt > y1)
                {
                    tt = Mathf.Lerp(t0, t1, (y1 - y) / tile.y);
                    yt = y1;
                }
            }
            float x = x0;
            while (x < x1)
            {
                float xr = x1, sr = s1;
                if (alongX)
                {
                    xr = x + tile.x;
                    if (xr > x1)
                    {
                        sr = Mathf.Lerp(s0, s1, (x1 - x) / tile.x);
                        xr = x1;
                    }
                }
                if (!RoomForQuad(positions))
                    return false;
                AppendQuad(positions, texCoords, colors, x, xr, y, yt, s0, sr, t0, tt, c);
                x = alongX ? x + tile.x : x1;
            }
            y = alongY ? y + tile.y : y1;
        }
        return true;
    }

    protected void FillTiled(BetterList<Vector3> positions, BetterList<Vector2> texCoords, BetterList<Color32> colors)
    {
        Texture tex = GetMainTexture();
        if (tex == null)
            return;
        Vector2 tile = TileSize(tex);
        // Written so that a tile size that is not a number draws nothing too.
        if (!(tile.x >= 2.0f && tile.y >= 2.0f))
            return;
        Color32 c = GetContentColor();
        Vector4 d = GetContentEdges();
        Rect inner = innerUvRect;
        float s0 = inner.x, s1 = inner.xMax, t0 = inner.y, t1 = inner.yMax;
        if (MirrorsHorizontally(mirror))
        {
            s0 = inner.xMax;
            s1 = inner.x;
        }
        if (MirrorsVertically(mirror))
        {
            t0 = inner.yMax;
            t1 = inner.y;
        }
        TileArea(positions, texCoords, colors, d.x, d.y, d.z, d.w, s0, s1, t0, t1, tile, true, true, c);
    }

    // The nine cells with a mode each for the centre and the four edge middles; corners are
    // always stretched.
    protected void FillPerRegion(BetterList<Vector3> positions, BetterList<Vector2> texCoords, BetterList<Color32> colors)
    {
        Texture tex = GetMainTexture();
        if (tex == null)
            return;
        Vector4 b = GetBorder() * GetPixelScale();
        if (IsZero(b))
        {
            FillPlain(positions, texCoords, colors);
            return;
        }
        Color32 c = GetContentColor();
        Vector2 tile = TileSize(tex);
        tile.x = Mathf.Max(1.0f, tile.x);
        tile.y = Mathf.Max(1.0f, tile.y);
        if (float.IsNaN(tile.x) || float.IsNaN(tile.y))
            return;
        BuildCellEdges(b, GetContentEdges());
        Vector2[] p = quadPositionScratch, t = quadUvScratch;
        for (int i = 0; i < 3; ++i)
        {
            for (int j = 0; j < 3; ++j)
            {
                UIQuadRegionMode mode = UIQuadRegionMode.Stretched;
                bool alongX = false, alongY = false;
                if (i == 1 && j == 1)
                {
                    mode = centerMode;
                    alongX = alongY = true;
                }
                else if (i == 1)
                {
                    mode = j == 0 ? bottomMode : topMode;
                    alongX = true;
                }
                else if (j == 1)
                {
                    mode = i == 0 ? leftMode : rightMode;
                    alongY = true;
                }
                if (mode == UIQuadRegionMode.Hidden)
                    continue;
                if (mode == UIQuadRegionMode.Tiled)
                {
                    if (!TileArea(positions, texCoords, colors, p[i].x, p[j].y, p[i + 1].x, p[j + 1].y,
                                  t[i].x, t[i + 1].x, t[j].y, t[j + 1].y, tile, alongX, alongY, c))
                        return;
                }
                else
                {
                    AppendQuad(positions, texCoords, colors, p[i].x, p[i + 1].x, p[j].y, p[j + 1].y,
                               t[i].x, t[i + 1].x, t[j].y, t[j + 1].y, c);
                }
            }
        }
    }

    // --- Filled: directional and radial ------------------------------------------------------------

    // Sets the scratch quad to the fractions (a0..a1, b0..b1) of the rectangle and its texture.
    static void SetScratchPart(float x0, float y0, float x1, float y1, float s0, float t0, float s1, float t1,
                               float a0, float a1, float b0, float b1)
    {
        float px0 = Mathf.Lerp(x0, x1, a0), px1 = Mathf.Lerp(x0, x1, a1);
        float py0 = Mathf.Lerp(y0, y1, b0), py1 = Mathf.Lerp(y0, y1, b1);
        float ps0 = Mathf.Lerp(s0, s1, a0), ps1 = Mathf.Lerp(s0, s1, a1);
        float pt0 = Mathf.Lerp(t0, t1, b0), pt1 = Mathf.Lerp(t0, t1, b1);
        SetScratch(px0, py0, px1, py1, ps0, pt0, ps1, pt1);
    }

    static void SetScratch(float x0, float y0, float x1, float y1, float s0, float t0, float s1, float t1)
    {
        Vector2[] p = quadPositionScratch, t = quadUvScratch;
        p[0] = new Vector2(x0, y0);
        p[1] = new Vector2(x0, y1);
        p[2] = new Vector2(x1, y1);
        p[3] = new Vector2(x1, y0);
        t[0] = new Vector2(s0, t0);
        t[1] = new Vector2(s0, t1);
        t[2] = new Vector2(s1, t1);
        t[3] = new Vector2(s1, t0);
    }

    // Zero to four quads showing the fill fraction of the image; a fraction that is not a number
    // shows nothing.
    protected void FillFilled(BetterList<Vector3> positions, BetterList<Vector2> texCoords, BetterList<Color32> colors)
    {
        float f = fillFraction;
        if (!(f >= 0.001f))
            return;
        Vector4 d = GetContentEdges();
        Vector4 uv = GetContentUvs();
        Color32 c = GetContentColor();
        float x0 = d.x, y0 = d.y, x1 = d.z, y1 = d.w;
        float s0 = uv.x, t0 = uv.y, s1 = uv.z, t1 = uv.w;
        if (fillPattern == UIQuadFillPattern.Horizontal)
        {
            float ds = (s1 - s0) * f;
            if (fillInverted)
            {
                x0 = x1 - (x1 - x0) * f;
                s0 = s1 - ds;
            }
            else
            {
                x1 = x0 + (x1 - x0) * f;
                s1 = s0 + ds;
            }
        }
        else if (fillPattern == UIQuadFillPattern.Vertical)
        {
            float dt = (t1 - t0) * f;
            if (fillInverted)
            {
                y0 = y1 - (y1 - y0) * f;
                t0 = t1 - dt;
            }
            else
            {
                y1 = y0 + (y1 - y0) * f;
                t1 = t0 + dt;
            }
        }
        SetScratch(x0, y0, x1, y1, s0, t0, s1, t1);
        if (f >= 1.0f)
        {
            AppendScratch(positions, texCoords, colors, c);
            return;
        }
        if (fillPattern == UIQuadFillPattern.QuarterRadial)
        {
            if (ClipToSweep(quadPositionScratch, quadUvScratch, f, fillInverted, 0))
                AppendScratch(positions, texCoords, colors, c);
            return;
        }
        if (fillPattern == UIQuadFillPattern.HalfRadial)
        {
            for (int k = 0; k < 2; ++k)
            {
                float a0 = k == 0 ? 0.0f : 0.5f, a1 = k == 0 ? 0.5f : 1.0f;
                SetScratchPart(x0, y0, x1, y1, s0, t0, s1, t1, a0, a1, 0.0f, 1.0f);
                float v = fillInverted ? 2.0f * f - (1 - k) : 2.0f * f - k;
                if (ClipToSweep(quadPositionScratch, quadUvScratch, Mathf.Clamp01(v), !fillInverted, UIMath.WrapIndex(k + 3, 4)))
                    AppendScratch(positions, texCoords, colors, c);
            }
            return;
        }
        if (fillPattern == UIQuadFillPattern.FullRadial)
        {
            for (int k = 0; k < 4; ++k)
            {
                float a0 = k < 2 ? 0.0f : 0.5f, a1 = k < 2 ? 0.5f : 1.0f;
                float b0 = (k == 0 || k == 3) ? 0.0f : 0.5f, b1 = (k == 0 || k == 3) ? 0.5f : 1.0f;
                SetScratchPart(x0, y0, x1, y1, s0, t0, s1, t1, a0, a1, b0, b1);
                int w = UIMath.WrapIndex(k + 2, 4);
                float v = fillInverted ? 4.0f * f - w : 4.0f * f - (3 - w);
                if (ClipToSweep(quadPositionScratch, quadUvScratch, Mathf.Clamp01(v), fillInverted, w))
                    AppendScratch(positions, texCoords, colors, c);
            }
            return;
        }
        AppendScratch(positions, texCoords, colors, c);
    }

    // Cuts a quad (points in quad order) to the part a sweep of the fraction around its corner
    // shows; false when nothing of it shows. Positions and texture coordinates move alike.
    public static bool ClipToSweep(Vector2[] points, Vector2[] texcoords, float fraction, bool inverted, int corner)
    {
        if (fraction < 0.001f)
            return false;
        if ((corner & 1) == 1)
            inverted = !inverted;
        if (!inverted && fraction > 0.999f)
            return true;
        float a = Mathf.Clamp01(fraction);
        if (inverted)
            a = 1.0f - a;
        a *= 1.5707963705062866f;
        float cs = Mathf.Cos(a), sn = Mathf.Sin(a);
        ClipCornerToSweep(points, cs, sn, inverted, corner);
        ClipCornerToSweep(texcoords, cs, sn, inverted, corner);
        return true;
    }

    public static void ClipCornerToSweep(Vector2[] q, float cs, float sn, bool inverted, int corner)
    {
        int i0 = corner, i1 = UIMath.WrapIndex(corner + 1, 4), i2 = UIMath.WrapIndex(corner + 2, 4), i3 = UIMath.WrapIndex(corner + 3, 4);
        if ((corner & 1) == 1)
        {
            if (cs < sn)
            {
                cs = cs / sn;
                sn = 1.0f;
                if (inverted)
                {
                    q[i1].x = Mathf.Lerp(q[i0].x, q[i2].x, cs);
                    q[i2].x = q[i1].x;
                }
            }
            else if (sn < cs)
            {
                sn = sn / cs;
                cs = 1.0f;
                if (!inverted)
                {
                    q[i2].y = Mathf.Lerp(q[i0].y, q[i2].y, sn);
                    q[i3].y = q[i2].y;
                }
            }
            else
            {
                cs = 1.0f;
                sn = 1.0f;
            }
            if (!inverted)
                q[i3].x = Mathf.Lerp(q[i0].x, q[i2].x, cs);
            else
                q[i1].y = Mathf.Lerp(q[i0].y, q[i2].y, sn);
        }
        else
        {
            if (sn < cs)
            {
                sn = sn / cs;
                cs = 1.0f;
                if (!inverted)
                {
                    q[i1].y = Mathf.Lerp(q[i0].y, q[i2].y, sn);
                    q[i2].y = q[i1].y;
                }
            }
            else if (cs < sn)
            {
                cs = cs / sn;
                sn = 1.0f;
                if (inverted)
                {
                    q[i2].x = Mathf.Lerp(q[i0].x, q[i2].x, cs);
                    q[i3].x = q[i2].x;
                }
            }
            else
            {
                cs = 1.0f;
                sn = 1.0f;
            }
            if (inverted)
                q[i3].y = Mathf.Lerp(q[i0].y, q[i2].y, sn);
            else
                q[i1].x = Mathf.Lerp(q[i0].x, q[i2].x, cs);
        }
    }
}
