using System.Globalization;
using OrbelEngine;

// The HUD's tappable area is its pause button: a click button (its trigger box makes it hittable)
// that grows under the finger and calls PausePressed when a tap on it is released over it. A
// press on it tilts its icon and back (the stored clip of the icon's animation) and plays the
// stored click as an interface sound (at the interface volume). The
// script also fades the distance label in over half a second, makes the progress frame and fill a
// value bar with a thumb (the rider sets its value), and under it a slider of the interface
// volume in quarter steps, which starts at the stored volume and says the new one when a drag on
// it ends. Under the slider it shows the caption in the chosen language, and in the middle it
// makes two text fields: the rider's name, kept in the preferences, and a password, which never
// is. A tap on a field opens the on-screen keyboard; what is typed is submitted when the keyboard
// is done. Under the caption a popup menu of the localisation table's languages shows the current
// one; picking another makes it the interface language, remembered for the next run, and says so.
// The caption types itself at 20 characters a second from the start and says when it is shown
// whole; in the upper right corner three medals (gold, silver, bronze) stand in one line.
// A rendering size the level stores for it (both sides above 0) is asked for as it starts; the
// HUD's corner keeps the label, the bars, the caption and the language popup in the screen's upper
// left corner at either size.
public class DemoHud : MonoBehaviour
{
    public int renderingWidth;
    public int renderingHeight;

    const string kDistanceLabelName = "HUD Distance";
    const string kPauseTiltClip = "Tilt";
    const float kFadeInSeconds = 0.5f;
    const int kVolumeSteps = 5;
    const string kCaptionName = "HUD Caption";
    const string kPanelName = "HUD Panel";
    const string kHudFontName = "Arial.ttf";
    const string kNameFieldName = "HUD Name Field";
    const string kPasswordFieldName = "HUD Password Field";
    const string kNameKey = "DemoRiderName";
    const string kPasswordKey = "DemoRiderPassword";
    // The fields' centres in layout pixels of the HUD (the screen's centre is 0, 0): screen pixels
    // (480, 170) and (480, 230) from the top left. Each is 240 x 40 and shows nothing until typed into.
    const float kNameFieldY = 150.0f;
    const float kPasswordFieldY = 90.0f;
    const int kFieldWidth = 240;
    const int kFieldHeight = 40;
    const int kFieldTextSize = 20;
    // The language popup: a framed 120 x 30 label of the HUD's corner whose top left corner is
    // 10 layout pixels in and 170 down from the corner (screen pixel (10, 170) from the top left),
    // under the caption; its list opens below it.
    const string kLanguageName = "HUD Language";
    const string kLanguageMemoryKey = "DemoHudLanguage";
    const string kAtlasName = "HUD Atlas";
    const string kCornerName = "HUD Corner";
    const float kLanguageX = 10.0f;
    const float kLanguageY = -170.0f;
    const int kLanguageWidth = 120;
    const int kLanguageHeight = 30;
    const int kLanguageTextSize = 18;
    const int kLanguageInset = 4;
    const int kCaptionCharsPerSecond = 20;
    // The medals' line: its top right corner 10 layout pixels in from the screen's, which an
    // anchor on the panel's upper right corner keeps there at any screen size; 28-pixel medals in
    // 36-pixel cells.
    const string kMedalsName = "HUD Medals";
    const float kMedalsMargin = 10.0f;
    const int kMedalCell = 36;
    const int kMedalSize = 28;
    static readonly Color[] kMedalColors = {new Color(1.0f, 0.8f, 0.2f, 1.0f), new Color(0.8f, 0.82f, 0.86f, 1.0f),
                                            new Color(0.8f, 0.5f, 0.25f, 1.0f)};

    public AudioClip clickSound;

    UISliderControl volume;
    string shownLanguage;

    void Start()
    {
        if (renderingWidth > 0 && renderingHeight > 0)
        {
            Debug.Log("DemoHud asks for a rendering size of " + renderingWidth + " x " + renderingHeight);
            Screen.SetResolution(renderingWidth, renderingHeight, true);
        }

        GameObject fill = GameObject.Find("HUD Progress Fill");

        UIClickButton pause = gameObject.AddComponent<UIClickButton>();
        pause.animatedTarget = fill;
        UIEventCallback.Add(pause.clickCallbacks, new UIEventCallback(this, "PausePressed"));
        gameObject.AddComponent<UIButtonGrow>();
        // A press tilts the icon (the animation in the area's children) and clicks, once a tap.
        UIAnimationTrigger tilt = gameObject.AddComponent<UIAnimationTrigger>();
        tilt.triggerCondition = UITriggerCondition.OnPressTrue;
        tilt.clipName = kPauseTiltClip;
        UISoundTrigger click = gameObject.AddComponent<UISoundTrigger>();
        click.audioClip = clickSound;
        click.trigger = UISoundTrigger.Trigger.OnPress;

        GameObject distance = GameObject.Find(kDistanceLabelName);
        if (distance != null)
        {
            AlphaTween fade = AlphaTween.Begin(distance, kFadeInSeconds, 1.0f);
            fade.from = 0.0f;
            fade.Sample(0.0f, false);
        }

        UIValueBar progress = MakeBar<UIValueBar>("HUD Progress Frame", fill, "HUD Progress Thumb");
        if (progress != null)
            progress.SetValue(0.0f);

        volume = MakeBar<UISliderControl>("HUD Volume Frame", GameObject.Find("HUD Volume Fill"), "HUD Volume Thumb");
        if (volume != null)
        {
            volume.numberOfSteps = kVolumeSteps;
            volume.gameObject.AddComponent<UIVolumeSlider>();
            volume.onDragFinished = VolumeSet;
            Debug.Log("DemoHud volume starts at " + Shown(volume.GetValue()));
        }

        Font font = Resources.GetBuiltinResource<Font>(kHudFontName);
        GameObject caption = GameObject.Find(kCaptionName);
        if (caption != null)
        {
            UITextLabel label = caption.GetComponent<UITextLabel>();
            if (label != null && !label.HasFont())
                label.SetDirectFont(font);
            caption.AddComponent<UILocalizedText>();
            TypewriterEffect typewriter = caption.AddComponent<TypewriterEffect>();
            typewriter.charsPerSecond = kCaptionCharsPerSecond;
            UIEventCallback.Add(typewriter.finishCallbacks, CaptionShown);
        }
        GameObject panel = GameObject.Find(kPanelName);
        if (panel != null)
        {
            UITextInput name = MakeField(panel, font, kNameFieldName, kNameFieldY, UIInputContent.Text, kNameKey);
            UIEventCallback.Add(name.onSubmitted, NameSubmitted);
            UITextInput password = MakeField(panel, font, kPasswordFieldName, kPasswordFieldY, UIInputContent.Password, kPasswordKey);
            UIEventCallback.Add(password.onSubmitted, PasswordSubmitted);
            MakeLanguagePopup(font);
            MakeMedals(panel);
        }
    }

    static UISpriteAtlas FindHudAtlas()
    {
        GameObject atlasObject = GameObject.Find(kAtlasName);
        return atlasObject != null ? atlasObject.GetComponent<UISpriteAtlas>() : null;
    }

    static GameObject MakeChild(GameObject parent, string name, Vector3 position)
    {
        GameObject child = new GameObject(name);
        child.layer = parent.layer;
        child.transform.parent = parent.transform;
        child.transform.localPosition = position;
        child.transform.localRotation = Quaternion.identity;
        child.transform.localScale = Vector3.one;
        return child;
    }

    void CaptionShown()
    {
        Debug.Log("DemoHud caption shown at frame " + Time.frameCount);
    }

    // Framed badges of the HUD's atlas in the medals' colours, which a grid lines up from its top
    // right corner.
    static void MakeMedals(GameObject panel)
    {
        UISpriteAtlas atlas = FindHudAtlas();
        if (atlas == null)
            return;
        GameObject corner = MakeChild(panel, kMedalsName + " Corner", Vector3.zero);
        UIScreenAnchor anchor = corner.AddComponent<UIScreenAnchor>();
        anchor.targetObject = panel;
        anchor.anchorSide = UIAnchorSide.UpperRight;
        // The grid places its cells' centres, the last one at its origin: half a cell in from the
        // line's corner.
        float inset = kMedalsMargin + kMedalCell * 0.5f;
        GameObject medals = MakeChild(corner, kMedalsName, new Vector3(-inset, -inset, 0.0f));
        for (int i = 0; i < kMedalColors.Length; ++i)
        {
            UIAtlasSprite medal = UIToolbox.CreateAtlasSprite(medals, atlas, "Bar Frame");
            medal.name = "Medal " + (i + 1);
            medal.ResizeTo(kMedalSize, kMedalSize);
            medal.color = kMedalColors[i];
        }
        UIGridLayout grid = medals.AddComponent<UIGridLayout>();
        grid.arrangement = UIGridLayout.Arrangement.Horizontal;
        grid.cellsPerLine = 0;
        grid.cellWidth = kMedalCell;
        grid.cellHeight = kMedalCell;
        grid.pivot = UIPivot.TopRight;
    }

    // The frame, and over it the label that shows the popup's choice; the picker fills the popup
    // with the table's languages at its start, the option memory keeps the choice.
    void MakeLanguagePopup(Font font)
    {
        GameObject corner = GameObject.Find(kCornerName);
        UISpriteAtlas atlas = FindHudAtlas();
        if (atlas == null || corner == null)
            return;
        // Known before the memory restores the popup's choice, which the popup reports.
        shownLanguage = UILocalization.GetLanguage();
        UIAtlasSprite frame = UIToolbox.CreateAtlasSprite(corner, atlas, "Bar Frame");
        frame.name = kLanguageName + " Frame";
        frame.pivot = UIPivot.TopLeft;
        frame.transform.localPosition = new Vector3(kLanguageX, kLanguageY, 0.0f);
        frame.ResizeTo(kLanguageWidth, kLanguageHeight);

        // The text sits inside the frame's border.
        UITextLabel label = MakeTappableLine(corner, font, kLanguageName, new Vector3(kLanguageX + kLanguageInset, kLanguageY - kLanguageInset, 0.0f),
                                             UIPivot.TopLeft, kLanguageWidth - 2 * kLanguageInset, kLanguageHeight - 2 * kLanguageInset,
                                             kLanguageTextSize);

        UIPopupMenu popup = label.gameObject.AddComponent<UIPopupMenu>();
        popup.atlas = atlas;
        popup.SetFont(font);
        popup.fontSize = kLanguageTextSize;
        popup.backgroundSpriteName = "Bar Frame";
        popup.highlightSpriteName = "Bar Fill";
        popup.placement = UIPopupMenu.Placement.Below;
        UIEventCallback.Add(popup.changeCallbacks, label.ShowPopupSelection);
        UIEventCallback.Add(popup.changeCallbacks, LanguagePicked);
        UIOptionMemory memory = label.gameObject.AddComponent<UIOptionMemory>();
        memory.keyName = kLanguageMemoryKey;
        label.gameObject.AddComponent<UILanguagePicker>();

        Debug.Log("DemoHud language starts at " + shownLanguage);
    }

    // The popup reports its choice at its start too: only a change of language is said.
    void LanguagePicked()
    {
        string picked = UIPopupMenu.current != null ? UIPopupMenu.current.GetValue() : null;
        if (string.IsNullOrEmpty(picked) || picked == shownLanguage)
            return;
        shownLanguage = picked;
        Debug.Log("DemoHud language " + picked + " at frame " + Time.frameCount);
    }

    static UITextInput MakeField(GameObject panel, Font font, string name, float y, UIInputContent content, string saveKey)
    {
        UITextLabel label = MakeTappableLine(panel, font, name, new Vector3(0.0f, y, 0.0f), UIPivot.Center, kFieldWidth, kFieldHeight,
                                             kFieldTextSize);
        UITextInput input = label.gameObject.AddComponent<UITextInput>();
        input.targetLabel = label;
        input.inputContent = content;
        input.saveKey = saveKey;
        return input;
    }

    // A one-line label of the panel, truncating what does not fit, that takes touches through a
    // trigger box of its size.
    static UITextLabel MakeTappableLine(GameObject panel, Font font, string name, Vector3 position, UIPivot pivot, int width, int height,
                                        int textSize)
    {
        UITextLabel label = UIToolbox.CreateWidget<UITextLabel>(panel);
        label.name = name;
        label.pivot = pivot;
        label.transform.localPosition = position;
        label.ResizeTo(width, height);
        label.SetDirectFont(font);
        label.SetTextSize(textSize);
        label.SetAllowedLines(1);
        label.SetOverflow(UITextOverflow.Truncate);
        BoxCollider box = label.gameObject.AddComponent<BoxCollider>();
        box.isTrigger = true;
        box.center = pivot == UIPivot.TopLeft ? new Vector3(width * 0.5f, -height * 0.5f, 0.0f) : Vector3.zero;
        box.size = new Vector3(width, height, 0.0f);
        return label;
    }

    void NameSubmitted()
    {
        Debug.Log("DemoHud name submitted: " + UITextInput.activeInput.GetValue());
    }

    // A password is never written to the log: only its length is.
    void PasswordSubmitted()
    {
        Debug.Log("DemoHud password submitted: " + UITextInput.activeInput.GetValue().Length + " characters");
    }

    // A bar on the frame's object, filling the fill and moving the thumb.
    static T MakeBar<T>(string frameName, GameObject fill, string thumbName) where T : UIValueBar
    {
        GameObject frame = GameObject.Find(frameName);
        GameObject thumb = GameObject.Find(thumbName);
        if (frame == null || fill == null)
            return null;
        T bar = frame.AddComponent<T>();
        bar.SetBackground(frame.GetComponent<UIWidget>());
        bar.SetForeground(fill.GetComponent<UIWidget>());
        bar.thumb = thumb != null ? thumb.transform : null;
        return bar;
    }

    static string Shown(float value)
    {
        return value.ToString("0.00", CultureInfo.InvariantCulture);
    }

    void VolumeSet()
    {
        Debug.Log("DemoHud volume " + Shown(UIToolbox.GetSoundVolume()));
    }

    void PausePressed()
    {
        Debug.Log("DemoHud pause pressed at frame " + Time.frameCount);
    }
}
