using System;
using System.Collections.Generic;
using OrbelEngine;

// The toolkit's text widget. It keeps the raw text as set and a copy wrapped and fitted into its
// rectangle by the text layout, and fills its geometry by printing that copy, with optional
// shadow or outline passes. Every use of the layout pushes this label's settings first and lets
// go of the layout's fonts afterwards.
public class UITextLabel : UIWidget
{
    public Font directFont;
    public UIBitmapFont toolkitFont;
    public string text = "";
    public Material materialOverride;
    public UITextCrispness crispness = UITextCrispness.Auto;
    public int textSize = 16;
    public int textStyle;
    public UITextLayout.AlignMode alignment = UITextLayout.AlignMode.Auto;
    public bool markupEnabled = true;
    public int allowedLines;
    public UITextEffect effect = UITextEffect.None;
    public Color effectTint = Color.black;
    public UITextLayout.SymbolMode symbolHandling = UITextLayout.SymbolMode.Plain;
    public Vector2 effectOffset = Vector2.one;
    public UITextOverflow overflow = UITextOverflow.Shrink;
    public bool gradientEnabled;
    public Color gradientUpper = Color.white;
    public Color gradientLower = new Color(0.7f, 0.7f, 0.7f, 1f);
    public int letterSpacing;
    public int lineSpacing;
    public bool legacyShrink;
    public int legacyMaxWidth;
    public int legacyMaxHeight;
    public float legacyLineWidth;
    public bool legacyMultiLine = true;
    [NonSerialized] public Font trackedFont;
    [NonSerialized] public string processedText;
    [NonSerialized] public float appliedDensity = 1f;
    [NonSerialized] bool m_NeedsRebuild = true;
    [NonSerialized] public bool premultipliedMaterial;
    [NonSerialized] public Vector2 textExtent;
    [NonSerialized] public float fitScale = 1f;
    [NonSerialized] public int printedFontSize;
    [NonSerialized] public int rebuiltWidth;
    [NonSerialized] public int rebuiltHeight;

    public static BetterList<UITextLabel> activeLabels = new BetterList<UITextLabel>();
    public static Dictionary<Font, int> fontUseCounts = new Dictionary<Font, int>();
    static BetterList<Vector3> scratchPositions = new BetterList<Vector3>();
    static BetterList<int> scratchIndices = new BetterList<int>();

    // The number format of ShowBarValue and the suffix of ShowBarPercent.
    const string kBarValueFormat = "F";
    const string kPercentSuffix = "%";
    const char kLinkEnd = ']';
    const int kUnboundedBox = 1000000;

    static UITextLabel()
    {
        UIBitmapFont.AddRefreshHook(RefreshForFont);
        UISpriteAtlas.AddRefreshHook(RefreshForAtlas);
    }

    // --- Settings --------------------------------------------------------------------------------

    // Setting it also marks the rectangle changed.
    public bool needsRebuild
    {
        get { return m_NeedsRebuild; }
        set
        {
            m_NeedsRebuild = value;
            if (value)
                changed = true;
        }
    }

    public string GetText()
    {
        return text;
    }

    public void SetText(string value)
    {
        if (value == text)
            return;
        if (string.IsNullOrEmpty(value))
        {
            if (!string.IsNullOrEmpty(text))
                StoreText(string.Empty);
        }
        else
            StoreText(value);
        if (fitColliderOnResize)
            UIToolbox.FitWidgetCollider(GetOwnGameObject());
    }

    void StoreText(string value)
    {
        text = value;
        MarkForRefill();
        RebuildIfFontSet();
    }

    public int GetTextSize() { return textSize; }

    public void SetTextSize(int value)
    {
        value = Mathf.Clamp(value, 0, 256);
        if (value == textSize)
            return;
        textSize = value;
        needsRebuild = true;
        RebuildIfFontSet();
    }

    public void SetTextStyle(int value)
    {
        if (value == textStyle)
            return;
        textStyle = value;
        needsRebuild = true;
        RebuildIfFontSet();
    }

    public void SetAlignment(UITextLayout.AlignMode value)
    {
        if (value == alignment)
            return;
        alignment = value;
        needsRebuild = true;
        RebuildIfFontSet();
    }

    public void SetGradientEnabled(bool value)
    {
        if (value == gradientEnabled)
            return;
        gradientEnabled = value;
        MarkForRefill();
    }

    public void SetGradientUpper(Color value)
    {
        if (value == gradientUpper)
            return;
        gradientUpper = value;
        if (gradientEnabled)
            MarkForRefill();
    }

    public void SetGradientLower(Color value)
    {
        if (value == gradientLower)
            return;
        gradientLower = value;
        if (gradientEnabled)
            MarkForRefill();
    }

    public void SetLetterSpacing(int value)
    {
        if (value == letterSpacing)
            return;
        letterSpacing = value;
        MarkForRefill();
    }

    public void SetLineSpacing(int value)
    {
        if (value == lineSpacing)
            return;
        lineSpacing = value;
        MarkForRefill();
    }

    public void SetMarkupEnabled(bool value)
    {
        if (value == markupEnabled)
            return;
        markupEnabled = value;
        needsRebuild = true;
    }

    public void SetSymbolHandling(UITextLayout.SymbolMode value)
    {
        if (value == symbolHandling)
            return;
        symbolHandling = value;
        needsRebuild = true;
    }

    public void SetOverflow(UITextOverflow value)
    {
        if (value == overflow)
            return;
        overflow = value;
        needsRebuild = true;
    }

    public void SetEffect(UITextEffect value)
    {
        if (value == effect)
            return;
        effect = value;
        needsRebuild = true;
    }

    public void SetEffectOffset(Vector2 value)
    {
        if (value == effectOffset)
            return;
        effectOffset = value;
        needsRebuild = true;
    }

    public void SetEffectTint(Color value)
    {
        if (value == effectTint)
            return;
        effectTint = value;
        if (effect != UITextEffect.None)
            needsRebuild = true;
    }

    public void SetAllowedLines(int value)
    {
        value = Mathf.Max(value, 0);
        if (value == allowedLines)
            return;
        allowedLines = value;
        needsRebuild = true;
        if (overflow == UITextOverflow.Shrink)
            SnapToPixels();
    }

    public bool IsMultiLine()
    {
        return allowedLines != 1;
    }

    public void SetMultiLine(bool value)
    {
        if (value == IsMultiLine())
            return;
        allowedLines = value ? 0 : 1;
        needsRebuild = true;
    }

    public bool IsShrinkToFit()
    {
        return overflow == UITextOverflow.Shrink;
    }

    public void SetShrinkToFit(bool value)
    {
        if (value)
            SetOverflow(UITextOverflow.Shrink);
    }

    // --- Fonts and material ----------------------------------------------------------------------

    public UIBitmapFont GetToolkitFont()
    {
        return toolkitFont;
    }

    public void SetToolkitFont(UIBitmapFont value)
    {
        if (value == toolkitFont)
            return;
        LeavePanel();
        toolkitFont = value;
        directFont = null;
        // A set-up label keeps counting under the engine font it now draws from.
        if (activeLabels.Contains(this))
            TrackFont(GetDirectFont());
        MarkForRefill();
    }

    // The dynamic font drawn from: the direct one, else the bitmap font's engine font.
    public Font GetDirectFont()
    {
        if (directFont != null)
            return directFont;
        return toolkitFont != null ? toolkitFont.GetEngineFont() : null;
    }

    public void SetDirectFont(Font value)
    {
        if (value == directFont)
            return;
        TrackFont(null);
        LeavePanel();
        directFont = value;
        needsRebuild = true;
        toolkitFont = null;
        TrackFont(value);
        RebuildIfFontSet();
        if (trackedFont != null)
            base.MarkForRefill();
    }

    public OrbelEngine.Object GetAnyFont()
    {
        if (toolkitFont != null)
            return toolkitFont;
        return directFont;
    }

    public void SetAnyFont(OrbelEngine.Object value)
    {
        UIBitmapFont bitmap = value as UIBitmapFont;
        if (bitmap != null)
            SetToolkitFont(bitmap);
        else
            SetDirectFont(value as Font);
    }

    public override Material GetMaterial()
    {
        if (materialOverride != null)
            return materialOverride;
        if (toolkitFont != null)
            return toolkitFont.GetMaterial();
        return directFont != null ? directFont.material : null;
    }

    public override void SetMaterial(Material value)
    {
        if (value == materialOverride)
            return;
        MarkForRefill();
        materialOverride = value;
        MarkForRefill();
    }

    public bool HasFont()
    {
        return toolkitFont != null || directFont != null;
    }

    public int GetBaseFontSize()
    {
        if (GetDirectFont() != null)
            return textSize;
        return toolkitFont != null ? toolkitFont.GetNativeSize() : 16;
    }

    public bool UsesScreenDensity()
    {
        return GetDirectFont() != null && crispness == UITextCrispness.Always;
    }

    float DensityForLayout()
    {
        if (!UsesScreenDensity())
            return 1f;
        UIScreenRoot root = GetRoot();
        return root != null ? root.GetUnitsPerPixel() : 1f;
    }

    public Vector2 GetTextExtent()
    {
        if (m_NeedsRebuild)
            RebuildText();
        return textExtent;
    }

    // --- Rebuilding ------------------------------------------------------------------------------

    public string GetProcessedText()
    {
        if (width != rebuiltWidth || height != rebuiltHeight)
        {
            rebuiltWidth = width;
            rebuiltHeight = height;
            needsRebuild = true;
        }
        if (m_NeedsRebuild)
            RebuildText();
        return processedText;
    }

    public void RebuildIfFontSet()
    {
        if (GetAnyFont() != null)
            RebuildText();
    }

    public void RebuildText()
    {
        RebuildText(false, true);
    }

    public static void ReleaseLayoutFonts()
    {
        UITextLayout.atlasFont = null;
        UITextLayout.engineFont = null;
    }

    // Wraps the text into the rectangle (or the older layout's maximum box), shrinking the size
    // by two per attempt while a shrinking label's text does not fit, and measures the result.
    public void RebuildText(bool legacyMode, bool full)
    {
        if (!HasFont())
            return;
        changed = true;
        m_NeedsRebuild = false;
        UITextLayout.boxWidth = legacyMode ? (legacyMaxWidth != 0 ? legacyMaxWidth : kUnboundedBox) : width;
        UITextLayout.boxHeight = legacyMode ? (legacyMaxHeight != 0 ? legacyMaxHeight : kUnboundedBox) : height;
        printedFontSize = Mathf.Abs(legacyMode ? Mathf.RoundToInt(GetOwnTransform().localScale.x) : GetBaseFontSize());
        fitScale = 1f;
        if (UITextLayout.boxWidth < 1 || UITextLayout.boxHeight < 0)
        {
            processedText = string.Empty;
            return;
        }
        appliedDensity = DensityForLayout();
        if (full)
            PushLayoutSettings();
        if (overflow == UITextOverflow.Grow)
            UITextLayout.boxWidth = kUnboundedBox;
        if (overflow == UITextOverflow.Grow || overflow == UITextOverflow.GrowHeight)
            UITextLayout.boxHeight = kUnboundedBox;

        if (printedFontSize > 0)
        {
            bool crisp = UsesScreenDensity();
            int startSize = printedFontSize;
            for (int s = startSize; ;)
            {
                if (crisp)
                {
                    printedFontSize = s;
                    UITextLayout.nominalSize = s;
                }
                else
                {
                    fitScale = (float)s / startSize;
                    UITextLayout.glyphScale = GlyphScaleFor(fitScale);
                }
                UITextLayout.Refresh(false);
                bool fits = UITextLayout.Wrap(text, out processedText, true);
                if (overflow == UITextOverflow.Shrink && !fits)
                {
                    if (--s > 1)
                    {
                        --s;
                        continue;
                    }
                    // Given up: the text stays cut at this size, and is placed by its size here.
                    textExtent = UITextLayout.MeasureText(processedText);
                    break;
                }
                textExtent = UITextLayout.MeasureText(processedText);
                if (overflow == UITextOverflow.Grow)
                {
                    width = EvenUp(Mathf.Max(GetMinWidth(), Mathf.RoundToInt(textExtent.x)));
                    height = EvenUp(Mathf.Max(GetMinHeight(), Mathf.RoundToInt(textExtent.y)));
                }
                else if (overflow == UITextOverflow.GrowHeight)
                    height = EvenUp(Mathf.Max(GetMinHeight(), Mathf.RoundToInt(textExtent.y)));
                if (legacyMode)
                {
                    SetWidth(Mathf.RoundToInt(textExtent.x));
                    SetHeight(Mathf.RoundToInt(textExtent.y));
                    GetOwnTransform().localScale = Vector3.one;
                }
                break;
            }
        }
        else
        {
            GetOwnTransform().localScale = Vector3.one;
            processedText = string.Empty;
            fitScale = 1f;
        }
        if (full)
            ReleaseLayoutFonts();
    }

    static int EvenUp(int value)
    {
        return (value & 1) == 1 ? value + 1 : value;
    }

    // A bitmap font's glyphs are scaled from its native size to the label's.
    float GlyphScaleFor(float scale)
    {
        if (GetDirectFont() != null || toolkitFont == null)
            return scale;
        return (float)textSize / Mathf.Max(1, toolkitFont.GetNativeSize()) * scale;
    }

    // Hands this label's settings and fonts to the text layout.
    public void PushLayoutSettings()
    {
        UITextLayout.nominalSize = printedFontSize;
        UITextLayout.engineFontStyle = textStyle;
        UITextLayout.boxWidth = width;
        UITextLayout.boxHeight = height;
        UITextLayout.useGradient = gradientEnabled && (toolkitFont == null || !toolkitFont.IsPackedChannels());
        UITextLayout.gradientHigh = gradientUpper;
        UITextLayout.gradientLow = gradientLower;
        UITextLayout.markupOn = markupEnabled;
        UITextLayout.premultiplyMarkup = premultipliedMaterial;
        UITextLayout.symbolMode = symbolHandling;
        UITextLayout.lineLimit = allowedLines;
        UITextLayout.extraAdvance = letterSpacing;
        UITextLayout.extraLineGap = lineSpacing;
        UITextLayout.glyphScale = GlyphScaleFor(fitScale);
        if (toolkitFont != null)
        {
            UIBitmapFont last = toolkitFont.Answering();
            if (last.IsDynamic())
            {
                UITextLayout.engineFont = last.GetEngineFont();
                UITextLayout.atlasFont = null;
            }
            else
            {
                UITextLayout.atlasFont = last;
                UITextLayout.engineFont = null;
            }
        }
        else
        {
            UITextLayout.engineFont = GetDirectFont();
            UITextLayout.atlasFont = null;
        }
        UITextLayout.renderDensity = DensityForLayout();
        if (appliedDensity != UITextLayout.renderDensity)
        {
            RebuildText(false, false);
            UITextLayout.boxWidth = width;
            UITextLayout.boxHeight = height;
        }
        if (alignment != UITextLayout.AlignMode.Auto)
            UITextLayout.alignMode = alignment;
        else
        {
            float px = GetPivotFraction().x;
            UITextLayout.alignMode = px < 0.25f ? UITextLayout.AlignMode.Left
                                   : px > 0.75f ? UITextLayout.AlignMode.Right : UITextLayout.AlignMode.Center;
        }
        UITextLayout.Refresh();
    }

    // --- Geometry --------------------------------------------------------------------------------

    public override void MarkForRefill()
    {
        needsRebuild = true;
        base.MarkForRefill();
    }

    public override void EmitGeometry(BetterList<Vector3> vertices, BetterList<Vector2> uvs, BetterList<Color32> colors)
    {
        if (!HasFont())
            return;
        int start = vertices.count;
        Color c = color;
        c.a = effectiveAlpha;
        bool premultiplied = toolkitFont != null && toolkitFont.IsPremultiplied();
        if (premultiplied)
            c = UIToolbox.PremultiplyAlpha(c);
        string wrapped = GetProcessedText();
        PushLayoutSettings();
        UITextLayout.tintColor = c;
        UITextLayout.PrintText(wrapped, vertices, uvs, colors);
        ReleaseLayoutFonts();
        ApplyPivotOffset(vertices, start);
        if (toolkitFont != null && toolkitFont.IsPackedChannels())
            return;
        if (effect != UITextEffect.None)
        {
            int end = vertices.count;
            float x = effectOffset.x, y = effectOffset.y;
            AddEffectPass(vertices, uvs, colors, start, end, x, -y);
            if (effect == UITextEffect.Outline)
            {
                float[] passes = { -x, y, x, y, -x, -y };
                for (int k = 0; k < passes.Length; k += 2)
                {
                    start = end;
                    end = vertices.count;
                    AddEffectPass(vertices, uvs, colors, start, end, passes[k], passes[k + 1]);
                }
            }
        }
        if (onFilled != null)
            onFilled(this, start, vertices, uvs, colors);
    }

    // Moves the printed block (laid out downwards from y = 0) to the rectangle by the pivot.
    public Vector2 ApplyPivotOffset(BetterList<Vector3> vertices, int start)
    {
        Vector2 p = GetPivotFraction();
        float fx = Mathf.Round(Mathf.Lerp(0f, -width, p.x));
        float fy = Mathf.Round(Mathf.Lerp(height, 0f, p.y) + Mathf.Lerp(textExtent.y - height, 0f, p.y));
        for (int i = start; i < vertices.count; ++i)
        {
            vertices.items[i].x += fx;
            vertices.items[i].y += fy;
        }
        return new Vector2(fx, fy);
    }

    Color EffectColor(float alpha)
    {
        Color c = effectTint;
        c.a = alpha;
        return toolkitFont != null && toolkitFont.IsPremultiplied() ? UIToolbox.PremultiplyAlpha(c) : c;
    }

    // Copies the range to the end of the lists and turns the original range into the effect:
    // moved by (x, y) and coloured with the effect tint.
    public void AddEffectPass(BetterList<Vector3> vertices, BetterList<Vector2> uvs, BetterList<Color32> colors,
                              int start, int end, float x, float y)
    {
        float alpha = effectTint.a * effectiveAlpha;
        Color32 full = EffectColor(alpha);
        for (int i = start; i < end; ++i)
        {
            vertices.Add(vertices.items[i]);
            uvs.Add(uvs.items[i]);
            colors.Add(colors.items[i]);
            vertices.items[i].x += x;
            vertices.items[i].y += y;
            byte a = colors.items[i].a;
            colors.items[i] = a == 255 ? full : (Color32)EffectColor(alpha * (a / 255f));
        }
    }

    public override void SnapToPixels()
    {
        if (!HasFont())
        {
            base.SnapToPixels();
            return;
        }
        Transform t = GetOwnTransform();
        Vector3 p = t.localPosition;
        t.localPosition = new Vector3(Mathf.Round(p.x), Mathf.Round(p.y), Mathf.Round(p.z));
        t.localScale = Vector3.one;
        if (overflow == UITextOverflow.Grow)
            FitSizeToText();
        else
        {
            int w = width, h = height;
            UITextOverflow kept = overflow;
            if (kept != UITextOverflow.GrowHeight)
                width = 100000;
            height = 100000;
            overflow = UITextOverflow.Shrink;
            RebuildText(false, true);
            overflow = kept;
            width = Mathf.Max(w, Mathf.Max(Mathf.RoundToInt(textExtent.x), 2));
            height = Mathf.Max(h, Mathf.Max(Mathf.RoundToInt(textExtent.y), 2));
        }
        MarkForRefill();
    }

    // The label takes the size of its text on one unbounded line set.
    public void FitSizeToText()
    {
        if (!HasFont())
            return;
        width = 100000;
        height = 100000;
        RebuildText(false, true);
        width = EvenUp(Mathf.RoundToInt(textExtent.x));
        height = EvenUp(Mathf.RoundToInt(textExtent.y));
        MarkForRefill();
    }

    // --- Lifecycle and older layouts -------------------------------------------------------------

    protected override void FirstStart()
    {
        base.FirstStart();
        if (legacyLineWidth > 0f)
        {
            legacyMaxWidth = Mathf.RoundToInt(legacyLineWidth);
            legacyLineWidth = 0f;
        }
        if (!legacyMultiLine)
        {
            allowedLines = 1;
            legacyMultiLine = true;
        }
        Material m = GetMaterial();
        premultipliedMaterial = m != null && m.shader != null && m.shader.name.Contains(ToolkitTexts.PremultipliedMarker);
        RebuildIfFontSet();
    }

    public override void UpgradeLegacyLayout()
    {
        RebuildText(true, true);
        if (legacyShrink)
        {
            SetOverflow(UITextOverflow.Shrink);
            allowedLines = 0;
        }
        if (legacyMaxWidth != 0)
        {
            SetWidth(legacyMaxWidth);
            SetOverflow(allowedLines > 0 ? UITextOverflow.GrowHeight : UITextOverflow.Shrink);
        }
        else
            SetOverflow(UITextOverflow.Grow);
        if (legacyMaxHeight != 0)
            SetHeight(legacyMaxHeight);
        if (toolkitFont != null && toolkitFont.GetNativeSize() > height)
            SetHeight(toolkitFont.GetNativeSize());
        legacyMaxWidth = 0;
        legacyMaxHeight = 0;
        legacyShrink = false;
        UIToolbox.FitWidgetCollider(GetOwnGameObject(), true);
    }

    // Growing overflows give way to anchors that pin the sides they would grow.
    public override void ApplyAnchors()
    {
        if (overflow == UITextOverflow.Grow && HasAllAnchors())
            overflow = UITextOverflow.Shrink;
        else if (overflow == UITextOverflow.GrowHeight && anchorTop.target && anchorBottom.target)
            overflow = UITextOverflow.Shrink;
        base.ApplyAnchors();
    }

    public override bool HasHorizontalAnchor()
    {
        return base.HasHorizontalAnchor() || overflow == UITextOverflow.Grow;
    }

    public override bool HasVerticalAnchor()
    {
        return base.HasVerticalAnchor() || overflow == UITextOverflow.Grow || overflow == UITextOverflow.GrowHeight;
    }

    public override Vector3[] GetSidePoints(Transform relativeTo)
    {
        if (m_NeedsRebuild)
            RebuildText();
        return base.GetSidePoints(relativeTo);
    }

    public override Vector3[] GetWorldRectCorners()
    {
        if (m_NeedsRebuild)
            RebuildText();
        return base.GetWorldRectCorners();
    }

    public override Vector3[] GetLocalRectCorners()
    {
        if (m_NeedsRebuild)
            RebuildText();
        return base.GetLocalRectCorners();
    }

    public override void GetLocalRect(out float x0, out float y0, out float x1, out float y1)
    {
        if (m_NeedsRebuild)
            RebuildText();
        base.GetLocalRect(out x0, out y0, out x1, out y1);
    }

    public override Vector4 GetContentEdges()
    {
        if (m_NeedsRebuild)
            RebuildText();
        return base.GetContentEdges();
    }

    public override Vector2 GetLocalExtent()
    {
        if (m_NeedsRebuild)
            RebuildText();
        return base.GetLocalExtent();
    }

    protected override void SetUp()
    {
        base.SetUp();
        activeLabels.Add(this);
        TrackFont(GetDirectFont());
    }

    public override void OnDisable()
    {
        TrackFont(null);
        activeLabels.Remove(this);
        base.OnDisable();
    }

    // --- Dynamic font texture rebuilds -----------------------------------------------------------

    // Counts this label under the engine font it draws from; each font carries the rebuild
    // handler once, however many labels use it. Only the labels' own handler is added and taken
    // out, so other users of the font's rebuild callback keep theirs.
    void TrackFont(Font font)
    {
        if (font == trackedFont)
            return;
        if (trackedFont != null)
        {
            int count;
            if (fontUseCounts.TryGetValue(trackedFont, out count))
            {
                count = Mathf.Max(0, count - 1);
                if (count == 0)
                {
                    trackedFont.textureRebuilt -= OnTrackedFontRebuilt;
                    fontUseCounts.Remove(trackedFont);
                }
                else
                    fontUseCounts[trackedFont] = count;
            }
            else
                trackedFont.textureRebuilt -= OnTrackedFontRebuilt;
        }
        trackedFont = font;
        if (font != null)
        {
            int count;
            if (!fontUseCounts.TryGetValue(font, out count))
            {
                font.textureRebuilt -= OnTrackedFontRebuilt;
                font.textureRebuilt += OnTrackedFontRebuilt;
                count = 0;
            }
            fontUseCounts[font] = count + 1;
        }
    }

    // The glyph rectangles of every label drawing from a rebuilt texture are stale: each asks for
    // its characters again and refills.
    public static void OnTrackedFontRebuilt()
    {
        for (int i = 0; i < activeLabels.count; ++i)
        {
            UITextLabel label = activeLabels.items[i];
            if (label == null)
                continue;
            Font font = label.GetDirectFont();
            if (font == null)
                continue;
            font.RequestCharactersInTexture(label.text, label.printedFontSize, label.textStyle);
            label.MarkForRefill();
        }
    }

    static void ReloadFont(UITextLabel label)
    {
        UIBitmapFont kept = label.toolkitFont;
        label.SetToolkitFont(null);
        label.SetToolkitFont(kept);
    }

    static bool RefreshesWithItsAssets(UITextLabel label)
    {
        return label != null && label.toolkitFont != null && label.enabled && UIToolbox.IsObjectActive(label.GetOwnGameObject());
    }

    // Labels drawing from a changed font, or from a font on a changed atlas, drop their geometry
    // and rebuild.
    static void RefreshForFont(UIBitmapFont font)
    {
        for (int i = activeLabels.count - 1; i >= 0; --i)
        {
            UITextLabel label = activeLabels.items[i];
            if (RefreshesWithItsAssets(label) && UIBitmapFont.AreRelated(font, label.toolkitFont))
                ReloadFont(label);
        }
    }

    static void RefreshForAtlas(UISpriteAtlas atlas)
    {
        for (int i = activeLabels.count - 1; i >= 0; --i)
        {
            UITextLabel label = activeLabels.items[i];
            if (RefreshesWithItsAssets(label) && UISpriteAtlas.AreRelated(atlas, label.toolkitFont.GetAtlas()))
                ReloadFont(label);
        }
    }

    // --- Character queries -----------------------------------------------------------------------

    static void EndQuery()
    {
        scratchPositions.Clear();
        scratchIndices.Clear();
        ReleaseLayoutFonts();
    }

    public int CharacterIndexAt(Vector3 worldPoint)
    {
        Vector3 local = GetOwnTransform().InverseTransformPoint(worldPoint);
        return CharacterIndexAt(new Vector2(local.x, local.y));
    }

    public int GetCharacterIndex(Vector3 worldPoint)
    {
        return CharacterIndexAt(worldPoint);
    }

    // The index of the character edge nearest to a point in the label's own space.
    public int CharacterIndexAt(Vector2 localPoint)
    {
        if (!HasFont())
            return 0;
        string wrapped = GetProcessedText();
        if (string.IsNullOrEmpty(wrapped))
            return 0;
        PushLayoutSettings();
        UITextLayout.PrintPositions(wrapped, scratchPositions, scratchIndices);
        int result = 0;
        if (scratchPositions.count > 0)
        {
            ApplyPivotOffset(scratchPositions, 0);
            result = scratchIndices.items[UITextLayout.NearestVertex(scratchPositions, localPoint)];
        }
        EndQuery();
        return result;
    }

    public int GetCharacterIndex(Vector2 localPoint)
    {
        return CharacterIndexAt(localPoint);
    }

    // Where the caret goes from a character index after an arrow, Home or End key.
    public int CharacterIndexAfterKey(int current, KeyCode key)
    {
        if (!HasFont())
            return current;
        string wrapped = GetProcessedText();
        if (string.IsNullOrEmpty(wrapped))
            return 0;
        int step = GetBaseFontSize();
        PushLayoutSettings();
        UITextLayout.PrintPositions(wrapped, scratchPositions, scratchIndices);
        if (scratchPositions.count > 0)
        {
            ApplyPivotOffset(scratchPositions, 0);
            for (int i = 0; i < scratchIndices.count; ++i)
            {
                if (scratchIndices.items[i] != current)
                    continue;
                Vector2 p = scratchPositions.items[i];
                if (key == KeyCode.UpArrow)
                    p.y += step + lineSpacing;
                else if (key == KeyCode.DownArrow)
                    p.y -= step + lineSpacing;
                else if (key == KeyCode.Home)
                    p.x -= 1000f;
                else if (key == KeyCode.End)
                    p.x += 1000f;
                int j = scratchIndices.items[UITextLayout.NearestVertex(scratchPositions, p)];
                if (j != current)
                {
                    EndQuery();
                    return j;
                }
                break;
            }
        }
        EndQuery();
        if (key == KeyCode.UpArrow || key == KeyCode.Home)
            return 0;
        if (key == KeyCode.DownArrow || key == KeyCode.End)
            return wrapped.Length;
        return current;
    }

    public string WordAt(Vector3 worldPoint)
    {
        return WordAtCharacter(CharacterIndexAt(worldPoint));
    }

    public string WordAt(Vector2 localPoint)
    {
        return WordAtCharacter(CharacterIndexAt(localPoint));
    }

    public string LinkAt(Vector3 worldPoint)
    {
        return LinkAtCharacter(CharacterIndexAt(worldPoint));
    }

    public string LinkAt(Vector2 localPoint)
    {
        return LinkAtCharacter(CharacterIndexAt(localPoint));
    }

    // The space-separated word of the raw text around a character, without its tags.
    public string WordAtCharacter(int index)
    {
        if (index < 0 || text == null || index >= text.Length)
            return null;
        int s = text.LastIndexOf(' ', index) + 1;
        int e = text.IndexOf(' ', index);
        if (e < 0)
            e = text.Length;
        if (e - s <= 0)
            return null;
        return UITextLayout.RemoveTags(text.Substring(s, e - s));
    }

    // The target of the link whose opening tag ends at or before the character.
    public string LinkAtCharacter(int index)
    {
        if (index < 0 || text == null || index >= text.Length)
            return null;
        string open = ToolkitTexts.LinkStartTag;
        int o = index - open.Length + 1;
        while (o >= 0 && string.CompareOrdinal(text, o, open, 0, open.Length) != 0)
            --o;
        if (o < 0)
            return null;
        int from = o + open.Length;
        int c = text.IndexOf(kLinkEnd, from);
        return c < 0 ? null : text.Substring(from, c - from);
    }

    static void FillCaretVertices(UIGeometryBuffer buffer, int from, Color32 tint)
    {
        for (int i = from; i < buffer.vertexList.count; ++i)
        {
            buffer.uvList.Add(new Vector2(0.5f, 0.5f));
            buffer.colorList.Add(tint);
        }
    }

    // The caret at end and the selection over start .. end, for the text input.
    public void DrawCaretAndSelection(int start, int end, UIGeometryBuffer caret, UIGeometryBuffer selection,
                                      Color caretTint, Color selectionTint)
    {
        if (caret != null)
            caret.Clear();
        if (selection != null)
            selection.Clear();
        if (!HasFont())
            return;
        string wrapped = GetProcessedText();
        PushLayoutSettings();
        BetterList<Vector3> caretVerts = caret != null ? caret.vertexList : null;
        int caretStart = caretVerts != null ? caretVerts.count : 0;
        if (selection != null && start != end)
        {
            int selStart = selection.vertexList.count;
            UITextLayout.PrintCaret(wrapped, start, end, caretVerts, selection.vertexList);
            if (selection.vertexList.count > selStart)
            {
                ApplyPivotOffset(selection.vertexList, selStart);
                selectionTint.a *= effectiveAlpha;
                FillCaretVertices(selection, selStart, selectionTint);
            }
        }
        else
            UITextLayout.PrintCaret(wrapped, start, end, caretVerts, null);
        if (caret != null)
        {
            ApplyPivotOffset(caretVerts, caretStart);
            caretTint.a *= effectiveAlpha;
            FillCaretVertices(caret, caretStart, caretTint);
        }
        ReleaseLayoutFonts();
    }

    // --- Wrapping helpers ------------------------------------------------------------------------

    // The first index from which the rest of a plain one-line text fits the label.
    public int FitStartOffset(string value)
    {
        PushLayoutSettings();
        UITextLayout.markupOn = false;
        UITextLayout.symbolMode = UITextLayout.SymbolMode.Off;
        int result = UITextLayout.FitStartIndex(value);
        ReleaseLayoutFonts();
        return result;
    }

    public bool WrapToFit(string value, out string wrapped)
    {
        return WrapToFit(value, out wrapped, kUnboundedBox);
    }

    public bool WrapToFit(string value, out string wrapped, int boxHeight)
    {
        PushLayoutSettings();
        UITextLayout.boxHeight = boxHeight;
        bool fits = UITextLayout.Wrap(value, out wrapped);
        ReleaseLayoutFonts();
        return fits;
    }

    // --- Callback handlers -----------------------------------------------------------------------

    public void ShowBarValue()
    {
        if (UIValueBar.current != null)
            SetText(UIValueBar.current.GetValue().ToString(kBarValueFormat));
    }

    public void ShowBarPercent()
    {
        if (UIValueBar.current != null)
            SetText(Mathf.RoundToInt(UIValueBar.current.GetValue() * 100f) + kPercentSuffix);
    }

    public void ShowPopupSelection()
    {
        UIPopupMenu menu = UIPopupMenu.current;
        if (menu != null)
            SetText(menu.isLocalized ? UILocalization.Get(menu.GetValue()) : menu.GetValue());
    }
}
