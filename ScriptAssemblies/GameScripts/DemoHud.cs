using System.Globalization;
using OrbelEngine;

// The HUD's tappable area is its pause button: a click button (its trigger box makes it hittable)
// that grows under the finger and calls PausePressed when a tap on it is released over it, which
// plays the stored click as an interface sound (at the interface volume). The
// script also fades the distance label in over half a second, makes the progress frame and fill a
// value bar with a thumb (the rider sets its value), and under it a slider of the interface
// volume in quarter steps, which starts at the stored volume and says the new one when a drag on
// it ends. Under the slider it shows the caption in the chosen language, and in the middle it
// makes two text fields: the rider's name, kept in the preferences, and a password, which never
// is. A tap on a field opens the on-screen keyboard; what is typed is submitted when the keyboard
// is done.
// A rendering size the level stores for it (both sides above 0) is asked for as it starts; the
// HUD's corner keeps the label, the bars and the caption in the screen's upper left corner at
// either size.
public class DemoHud : MonoBehaviour
{
    public int renderingWidth;
    public int renderingHeight;

    const string kDistanceLabelName = "HUD Distance";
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

    public AudioClip clickSound;

    UISliderControl volume;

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
        }
        GameObject panel = GameObject.Find(kPanelName);
        if (panel != null)
        {
            UITextInput name = MakeField(panel, font, kNameFieldName, kNameFieldY, UIInputContent.Text, kNameKey);
            UIEventCallback.Add(name.onSubmitted, NameSubmitted);
            UITextInput password = MakeField(panel, font, kPasswordFieldName, kPasswordFieldY, UIInputContent.Password, kPasswordKey);
            UIEventCallback.Add(password.onSubmitted, PasswordSubmitted);
        }
    }

    static UITextInput MakeField(GameObject panel, Font font, string name, float y, UIInputContent content, string saveKey)
    {
        UITextLabel label = UIToolbox.CreateWidget<UITextLabel>(panel);
        label.name = name;
        label.transform.localPosition = new Vector3(0.0f, y, 0.0f);
        label.ResizeTo(kFieldWidth, kFieldHeight);
        label.SetDirectFont(font);
        label.SetTextSize(kFieldTextSize);
        label.SetAllowedLines(1);
        label.SetOverflow(UITextOverflow.Truncate);
        BoxCollider box = label.gameObject.AddComponent<BoxCollider>();
        box.isTrigger = true;
        box.size = new Vector3(kFieldWidth, kFieldHeight, 0.0f);
        UITextInput input = label.gameObject.AddComponent<UITextInput>();
        input.targetLabel = label;
        input.inputContent = content;
        input.saveKey = saveKey;
        return input;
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
        UIToolbox.PlayUISound(clickSound);
    }
}
