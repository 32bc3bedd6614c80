using System.Collections.Generic;
using OrbelEngine;

// A drop-down list of choices on a clickable widget. The selected text is the menu's value;
// every time it is set to a text the change callbacks run (or, for older data, the handler and
// the named message) with the menu as the current one, so that handlers such as a label's
// ShowPopupSelection can read what was chosen. A menu already running its callbacks does not run
// them again; another menu's change inside them does run, and the outer menu is current again
// afterwards.
public class UIPopupMenu : UIWidgetContainerBase
{
    public enum Placement { Auto = 0, Above = 1, Below = 2 }
    public delegate void SelectionHandler(string item);

    // The message older data sends to its receiver when no change callback is set.
    public const string DefaultMessageName = "OnSelectionChange";
    const int kKeyEscape = 27, kKeyUp = 273, kKeyDown = 274;

    public static UIPopupMenu current;

    public UISpriteAtlas atlas;
    public UIBitmapFont font;
    public Font dynamicFont;
    public string backgroundSpriteName;
    public string highlightSpriteName;
    public List<string> items = new List<string>();
    public List<UIEventCallback> changeCallbacks = new List<UIEventCallback>();
    public string selection;
    public UIPanel panel;
    [System.NonSerialized] public GameObject listObject;
    [System.NonSerialized] public UIAtlasSprite backgroundWidget;
    [System.NonSerialized] public UIAtlasSprite highlightWidget;
    [System.NonSerialized] public UITextLabel highlightedLabel;
    [System.NonSerialized] public List<UITextLabel> itemLabels = new List<UITextLabel>();
    public GameObject messageTarget;
    public string messageName = DefaultMessageName;
    public UIBitmapFont legacyFont;
    public UITextLabel legacyTargetLabel;
    [System.NonSerialized] public SelectionHandler selectionHandler;
    public int fontSize = 16;
    public int fontStyle;
    public Placement placement = Placement.Auto;
    public int alignment = 1;
    public Vector2 padding = new Vector2(4, 4);
    public Color textColor = Color.white;
    public Color backgroundColor = Color.white;
    public Color highlightColor = new Color(225.0f / 255.0f, 200.0f / 255.0f, 150.0f / 255.0f, 1.0f);
    public bool isAnimated = true;
    public bool isLocalized;
    [System.NonSerialized] public float backgroundBorder;
    public float legacyTextScale;
    public bool useDynamicFont;
    [System.NonSerialized] public bool highlightFollowing;

    // --- Value and reports -----------------------------------------------------------------------

    public string GetValue() { return selection; }

    public void SetValue(string text)
    {
        selection = text;
        if (text != null)
            RunChangeCallbacks();
    }

    public string GetSelection() { return GetValue(); }
    public void SetSelection(string text) { SetValue(text); }

    public SelectionHandler GetSelectionHandler() { return selectionHandler; }
    public void SetSelectionHandler(SelectionHandler handler) { selectionHandler = handler; }

    public void RunChangeCallbacks()
    {
        if (current == this)
            return;
        UIPopupMenu previous = current;
        current = this;
        try
        {
            if (selectionHandler != null)
                selectionHandler(selection);
            UIEventCallback.RunOrSendMessage(changeCallbacks, messageTarget, messageName, selection);
        }
        finally
        {
            current = previous;
        }
    }

    // --- Fonts -----------------------------------------------------------------------------------

    public object GetFont()
    {
        if (dynamicFont != null)
            return dynamicFont;
        if (font != null)
            return font;
        return legacyFont;
    }

    public void SetFont(object value)
    {
        Font engine = value as Font;
        UIBitmapFont bitmap = value as UIBitmapFont;
        if (engine != null)
        {
            dynamicFont = engine;
            font = null;
            legacyFont = null;
        }
        else if (bitmap != null)
        {
            font = bitmap;
            dynamicFont = null;
            legacyFont = null;
        }
    }

    public bool IsUsable() { return font != null || dynamicFont != null; }

    bool UsesBitmapSize() { return dynamicFont == null && font != null; }

    public int GetActiveFontSize() { return UsesBitmapSize() ? font.GetSize() : fontSize; }

    public float GetActiveFontScale() { return UsesBitmapSize() ? (float)fontSize / font.GetSize() : 1.0f; }

    public bool IsOpen() { return listObject != null; }

    // --- Keys ------------------------------------------------------------------------------------

    // Whether the menu takes key notifications itself rather than a key navigator on its object.
    public bool GetHandlesKeys()
    {
        UIKeyNavigator navigator = GetComponent<UIKeyNavigator>();
        return navigator == null || !navigator.enabled;
    }

    public void SetHandlesKeys(bool value)
    {
        UIKeyNavigator navigator = GetComponent<UIKeyNavigator>();
        if (navigator != null)
            navigator.enabled = !value;
    }

    public void HandleKey(KeyCode key)
    {
        if (!UIToolbox.IsBehaviourActive(this) || !GetHandlesKeys())
            return;
        int index = highlightedLabel != null ? itemLabels.IndexOf(highlightedLabel) : -1;
        if (index < 0)
            index = 0;
        switch ((int)key)
        {
            case kKeyUp:
                if (index > 0)
                    SelectItem(itemLabels[index - 1], false);
                break;
            case kKeyDown:
                if (index + 1 < itemLabels.Count)
                    SelectItem(itemLabels[index + 1], false);
                break;
            case kKeyEscape:
                HandleSelect(false);
                break;
        }
    }

    void OnNavigationKey(KeyCode key) { HandleKey(key); }

    // --- Life cycle ------------------------------------------------------------------------------

    void OnEnable()
    {
        if (UIEventCallback.AnyValid(changeCallbacks))
        {
            messageTarget = null;
            messageName = null;
        }
        if (legacyFont != null)
        {
            if (legacyFont.IsDynamic())
            {
                dynamicFont = legacyFont.GetEngineFont();
                fontStyle = legacyFont.GetEngineFontStyle();
                useDynamicFont = true;
            }
            else if (font == null)
            {
                font = legacyFont;
                useDynamicFont = false;
            }
            legacyFont = null;
        }
        if (legacyTextScale != 0.0f)
        {
            fontSize = font != null ? Mathf.RoundToInt(font.GetSize() * legacyTextScale) : 16;
            legacyTextScale = 0.0f;
        }
        if (dynamicFont == null && font != null && font.IsDynamic())
        {
            dynamicFont = font.GetEngineFont();
            font = null;
        }
    }

    // Keeps one kind of font, as the settings say.
    void OnValidate()
    {
        UIBitmapFont bitmap = font;
        Font engine = dynamicFont;
        font = null;
        dynamicFont = null;
        if (engine != null && (bitmap == null || !useDynamicFont))
        {
            dynamicFont = engine;
            useDynamicFont = true;
        }
        else if (bitmap != null)
        {
            if (bitmap.IsDynamic())
            {
                dynamicFont = bitmap.GetEngineFont();
                fontStyle = bitmap.GetEngineFontStyle();
                fontSize = bitmap.GetSize();
                useDynamicFont = true;
            }
            else
            {
                font = bitmap;
                useDynamicFont = false;
            }
        }
        else
        {
            dynamicFont = engine;
            useDynamicFont = true;
        }
    }

    void Start()
    {
        if (legacyTargetLabel != null)
        {
            UIEventCallback.Add(changeCallbacks, legacyTargetLabel.ShowPopupSelection);
            legacyTargetLabel = null;
        }
        if (!Application.isPlaying)
            return;
        if (string.IsNullOrEmpty(selection))
        {
            if (items.Count > 0)
                SetValue(items[0]);
        }
        else
        {
            // Set again, so that the callbacks report the remembered choice once at start.
            string remembered = selection;
            selection = null;
            SetValue(remembered);
        }
    }

    void OnLanguageChanged() { HandleLocalize(); }

    public void HandleLocalize()
    {
        if (isLocalized)
            RunChangeCallbacks();
    }

    // --- Opening ---------------------------------------------------------------------------------

    // The name of the object that holds an open list.
    public const string ListObjectName = "Popup List";

    // A size of 0 or below, or a bitmap font of size 0, would scale the list without bound.
    bool HasDrawableSize()
    {
        return fontSize > 0 && (!UsesBitmapSize() || font.GetSize() > 0);
    }

    void OnClicked() { Open(); }

    // Opens the list under (or above) the menu; a click that may not open it closes an open one.
    public void Open()
    {
        if (!enabled || !gameObject.activeInHierarchy || listObject != null || atlas == null || !IsUsable() ||
            items.Count == 0 || !HasDrawableSize())
        {
            HandleSelect(false);
            return;
        }
        itemLabels.Clear();
        if (panel == null)
        {
            panel = UIPanel.Find(transform);
            if (panel == null)
                return;
        }
        SetHandlesKeys(true);
        Transform t = transform;
        Bounds b = UIMath.RelativeWidgetBounds(t.parent, t);

        listObject = new GameObject(ListObjectName);
        listObject.layer = gameObject.layer;
        Transform lt = listObject.transform;
        lt.parent = t.parent;
        lt.localPosition = b.min;
        lt.localRotation = Quaternion.identity;
        lt.localScale = Vector3.one;

        backgroundWidget = UIToolbox.CreateAtlasSprite(listObject, atlas, backgroundSpriteName);
        backgroundWidget.pivot = UIPivot.TopLeft;
        backgroundWidget.SetDepth(UIToolbox.NextDepthFor(panel.gameObject));
        backgroundWidget.color = backgroundColor;
        Vector4 bg = backgroundWidget.GetBorder();
        backgroundBorder = bg.y;
        backgroundWidget.transform.localPosition = new Vector3(0.0f, bg.y, 0.0f);

        highlightWidget = UIToolbox.CreateAtlasSprite(listObject, atlas, highlightSpriteName);
        highlightWidget.pivot = UIPivot.TopLeft;
        highlightWidget.color = highlightColor;
        UISpriteData hl = highlightWidget.GetSpriteRecord();
        if (hl == null)
            return;
        float hlTop = hl.topBorder;

        float fontHeight = GetActiveFontSize();
        float scale = GetActiveFontScale();
        float rowHeight = fontHeight * scale;
        float x = 0.0f;
        float y = -padding.y;
        int labelSize = font != null ? font.GetSize() : fontSize;
        float inset = bg.x + padding.x;
        var labels = new List<UITextLabel>();
        for (int i = 0; i < items.Count; ++i)
        {
            UITextLabel label = MakeItemLabel(i, labelSize, new Vector3(inset, y, -1.0f), scale);
            labels.Add(label);
            y -= rowHeight;
            y -= padding.y;
            x = Mathf.Max(x, label.GetTextExtent().x);
        }

        x = Mathf.Max(x, b.size.x * scale - inset * 2.0f);
        float cx = x / scale;
        Vector3 colliderCenter = new Vector3(cx * 0.5f, -fontHeight * 0.5f, 0.0f);
        Vector3 colliderSize = new Vector3(cx, (rowHeight + padding.y) / scale, 1.0f);
        foreach (UITextLabel label in labels)
            FitItemCollider(label, colliderCenter, colliderSize);

        int labelWidth = Mathf.RoundToInt(x);
        x += inset * 2.0f;
        y -= bg.y;
        backgroundWidget.width = Mathf.RoundToInt(x);
        backgroundWidget.height = Mathf.RoundToInt(-y + bg.y);
        foreach (UITextLabel label in labels)
        {
            label.SetOverflow(UITextOverflow.Shrink);
            label.width = labelWidth;
        }

        float f = 2.0f * atlas.GetPixelScale();
        highlightWidget.width = Mathf.RoundToInt(x - inset * 2.0f + hl.leftBorder * f);
        highlightWidget.height = Mathf.RoundToInt(rowHeight + hlTop * f);

        bool above = OpensAbove();

        if (isAnimated)
        {
            float bottom = y + rowHeight;
            AnimateItem(highlightWidget, above, bottom);
            foreach (UITextLabel label in labels)
                AnimateItem(label, above, bottom);
            FadeIn(backgroundWidget);
            GrowIn(backgroundWidget, above, bottom);
        }
        if (above)
            lt.localPosition = new Vector3(b.min.x, b.max.y - y - bg.y, b.min.z);
    }

    // One item's label: the item's text (localised when asked), its font, size and style, at its
    // row; its hooks report hover, press and click with the item as their data; the current
    // selection (or the first item when none) starts highlighted.
    UITextLabel MakeItemLabel(int index, int labelSize, Vector3 position, float scale)
    {
        string s = items[index];
        UITextLabel label = UIToolbox.CreateWidget<UITextLabel>(listObject);
        label.name = index.ToString();
        label.pivot = UIPivot.TopLeft;
        label.SetToolkitFont(font);
        label.SetDirectFont(dynamicFont);
        label.SetTextSize(labelSize);
        label.SetTextStyle(fontStyle);
        string shown = isLocalized ? UILocalization.Get(s) : s;
        label.SetText(shown ?? "");
        label.color = textColor;
        label.transform.localPosition = position;
        label.SetOverflow(UITextOverflow.Grow);
        label.SetAlignment((UITextLayout.AlignMode)alignment);
        label.SnapToPixels();
        if (scale != 1.0f)
            label.transform.localScale = Vector3.one * scale;

        UIEventHooks hooks = UIEventHooks.Get(label.gameObject);
        hooks.onHoverChanged = HandleItemHover;
        hooks.onPressChanged = HandleItemPress;
        hooks.onPlainA = HandleItemClick;
        hooks.userData = s;

        if (s == selection || (index == 0 && string.IsNullOrEmpty(selection)))
            Highlight(label, true);
        itemLabels.Add(label);
        return label;
    }

    // An item's collider spans the whole row, whatever its text's width: a 3D box keeps its depth,
    // a 2D box takes the same centre and size.
    static void FitItemCollider(UITextLabel label, Vector3 center, Vector3 size)
    {
        UIToolbox.EnsureWidgetCollider(label.gameObject);
        label.fitColliderOnResize = false;
        BoxCollider box = label.GetComponent<BoxCollider>();
        if (box != null)
        {
            center.z = box.center.z;
            box.center = center;
            box.size = size;
            return;
        }
        BoxCollider2D box2D = label.GetComponent<BoxCollider2D>();
        if (box2D != null)
        {
            box2D.center = new Vector2(center.x, center.y);
            box2D.size = new Vector2(size.x, size.y);
        }
    }

    // Whether the list opens above the menu: as placed, or on its own when the menu sits in the
    // lower half of its event camera's view.
    bool OpensAbove()
    {
        if (placement != Placement.Auto)
            return placement == Placement.Above;
        UICamera eventCamera = UICamera.FindEventCameraForLayer(gameObject.layer);
        Camera cam = eventCamera != null ? eventCamera.GetComponent<Camera>() : null;
        return cam != null && cam.WorldToViewportPoint(transform.position).y < 0.5f;
    }

    void FadeIn(UIWidget w)
    {
        Color c = w.color;
        w.color = new Color(c.r, c.g, c.b, 0.0f);
        ColorTween.Begin(w.gameObject, kAnimationSeconds, c).easing = TweenBase.Easing.EaseOut;
    }

    void SlideIn(UIWidget w, bool above, float bottom)
    {
        Transform wt = w.transform;
        Vector3 target = wt.localPosition;
        wt.localPosition = new Vector3(target.x, above ? bottom : 0.0f, target.z);
        PositionTween.Begin(w.gameObject, kAnimationSeconds, target).easing = TweenBase.Easing.EaseOut;
    }

    void GrowIn(UIWidget w, bool above, float bottom)
    {
        float minSize = GetActiveFontSize() * GetActiveFontScale() + backgroundBorder * 2.0f;
        Transform wt = w.transform;
        wt.localScale = new Vector3(1.0f, minSize / w.height, 1.0f);
        ScaleTween.Begin(w.gameObject, kAnimationSeconds, Vector3.one).easing = TweenBase.Easing.EaseOut;
        if (above)
        {
            Vector3 pos = wt.localPosition;
            wt.localPosition = new Vector3(pos.x, pos.y - w.height + minSize, pos.z);
            PositionTween.Begin(w.gameObject, kAnimationSeconds, pos).easing = TweenBase.Easing.EaseOut;
        }
    }

    void AnimateItem(UIWidget w, bool above, float bottom)
    {
        FadeIn(w);
        SlideIn(w, above, bottom);
    }

    // --- Selection and closing -------------------------------------------------------------------

    void OnFocusChanged(bool selected) { HandleSelect(selected); }

    public void HandleSelect(bool selected)
    {
        if (!selected)
            Close();
    }

    public void Close()
    {
        if (listObject == null)
            return;
        itemLabels.Clear();
        SetHandlesKeys(false);
        if (isAnimated)
        {
            foreach (UIWidget w in listObject.GetComponentsInChildren<UIWidget>())
            {
                Color c = w.color;
                c.a = 0.0f;
                ColorTween.Begin(w.gameObject, kAnimationSeconds, c).easing = TweenBase.Easing.EaseOut;
            }
            foreach (Collider c in listObject.GetComponentsInChildren<Collider>())
                c.enabled = false;
            foreach (Collider2D c in listObject.GetComponentsInChildren<Collider2D>())
                c.enabled = false;
            Destroy(listObject, kAnimationSeconds);
        }
        else
        {
            UIToolbox.DestroyObject(listObject);
        }
        backgroundWidget = null;
        highlightWidget = null;
        listObject = null;
    }

    const float kAnimationSeconds = 0.15f;
    const float kHighlightSeconds = 0.1f;

    // The highlight sits on the label, moved out by the highlight sprite's left and top borders.
    public Vector3 GetHighlightPosition()
    {
        if (highlightedLabel == null || highlightWidget == null)
            return Vector3.zero;
        UISpriteData sprite = highlightWidget.GetSpriteRecord();
        if (sprite == null)
            return Vector3.zero;
        float pixel = atlas != null ? atlas.GetPixelScale() : 1.0f;
        return highlightedLabel.transform.localPosition + new Vector3(-sprite.leftBorder * pixel, sprite.topBorder * pixel, 1.0f);
    }

    public void Highlight(UITextLabel label, bool instant)
    {
        if (highlightWidget == null)
            return;
        highlightedLabel = label;
        if (highlightWidget.GetSpriteRecord() == null)
            return;
        Vector3 p = GetHighlightPosition();
        if (instant || !isAnimated)
        {
            highlightWidget.transform.localPosition = p;
            return;
        }
        PositionTween.Begin(highlightWidget.gameObject, kHighlightSeconds, p).easing = TweenBase.Easing.EaseOut;
        if (!highlightFollowing)
        {
            highlightFollowing = true;
            StartCoroutine(FollowHighlight());
        }
    }

    // Keeps the highlight's tween aimed at its label while the label itself is still sliding in.
    System.Collections.IEnumerator FollowHighlight()
    {
        PositionTween tween = highlightWidget != null && highlightedLabel != null ? highlightWidget.GetComponent<PositionTween>() : null;
        while (tween != null && tween.enabled)
        {
            tween.to = GetHighlightPosition();
            yield return null;
        }
        highlightFollowing = false;
    }

    public void SelectItem(UITextLabel label, bool instant)
    {
        Highlight(label, instant);
        UIEventHooks hooks = label != null ? label.GetComponent<UIEventHooks>() : null;
        SetValue(hooks != null ? hooks.userData as string : null);
        // The menu's click sounds, at their volume and the plain pitch.
        foreach (UISoundTrigger sound in GetComponents<UISoundTrigger>())
            if (sound.trigger == UISoundTrigger.Trigger.OnClick)
                UIToolbox.PlayUISound(sound.audioClip, sound.volume, 1.0f);
    }

    public void HandleItemHover(GameObject go, bool over)
    {
        if (over)
            Highlight(go.GetComponent<UITextLabel>(), false);
    }

    public void HandleItemPress(GameObject go, bool pressed)
    {
        if (pressed)
            SelectItem(go.GetComponent<UITextLabel>(), true);
    }

    public void HandleItemClick(GameObject go) { Close(); }
}
