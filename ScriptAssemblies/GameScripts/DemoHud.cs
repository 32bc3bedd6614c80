using System.Globalization;
using OrbelEngine;

// The HUD's tappable area is its pause button: a click button (its trigger box makes it hittable)
// that grows under the finger and calls PausePressed when a tap on it is released over it. The
// script also fades the distance label in over half a second, makes the progress frame and fill a
// value bar with a thumb (the rider sets its value), and under it a slider of the interface
// volume in quarter steps, which starts at the stored volume and says the new one when a drag on
// it ends.
public class DemoHud : MonoBehaviour
{
    const string kDistanceLabelName = "HUD Distance";
    const float kFadeInSeconds = 0.5f;
    const int kVolumeSteps = 5;

    UISliderControl volume;

    void Start()
    {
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
