using OrbelEngine;

// Ties the value bar on its object to the toolkit's interface sound volume: the bar starts at the
// stored volume, and every change it reports stores the new one.
public class UIVolumeSlider : MonoBehaviour
{
    [System.NonSerialized] public UIValueBar slider;

    public void Awake()
    {
        slider = GetComponent<UIValueBar>();
        if (slider == null)
            return;
        slider.SetValue(UIToolbox.GetSoundVolume());
        UIEventCallback.Add(slider.changeCallbacks, HandleChange);
    }

    public void HandleChange()
    {
        if (UIValueBar.current != null)
            UIToolbox.SetSoundVolume(UIValueBar.current.GetValue());
    }
}
