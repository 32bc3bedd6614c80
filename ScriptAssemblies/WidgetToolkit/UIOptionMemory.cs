using OrbelEngine;

// Remembers a menu choice across runs in the player preferences: the selected item of a popup
// menu on the same object, the state of a toggle on it, or else which of the object's child
// toggles is on. Popup and toggle choices are saved as they change; a child-toggle choice is
// saved when the component is disabled.
public class UIOptionMemory : MonoBehaviour
{
    public string keyName = "";
    [System.NonSerialized] public UIPopupMenu popup;
    [System.NonSerialized] public UIToggleControl toggle;

    // Memories without a key name on objects of the same name share one preference.
    public string GetKey()
    {
        return string.IsNullOrEmpty(keyName) ? ToolkitTexts.OptionMemoryKeyPrefix + name : keyName;
    }

    void Awake()
    {
        popup = GetComponent<UIPopupMenu>();
        toggle = GetComponent<UIToggleControl>();
    }

    void OnEnable()
    {
        if (popup != null)
            UIEventCallback.Add(popup.changeCallbacks, SaveSelection);
        if (toggle != null)
            UIEventCallback.Add(toggle.changeCallbacks, SaveState);
        if (popup != null)
        {
            string stored = PlayerPrefs.GetString(GetKey());
            if (!string.IsNullOrEmpty(stored))
                popup.SetValue(stored);
        }
        else if (toggle != null)
        {
            toggle.SetValue(PlayerPrefs.GetInt(GetKey(), 1) != 0);
        }
        else
        {
            string stored = PlayerPrefs.GetString(GetKey());
            foreach (UIToggleControl child in GetComponentsInChildren<UIToggleControl>(true))
                child.SetValue(child.gameObject.name == stored);
        }
    }

    void OnDisable()
    {
        if (toggle != null)
            UIEventCallback.Remove(toggle.changeCallbacks, SaveState);
        if (popup != null)
            UIEventCallback.Remove(popup.changeCallbacks, SaveSelection);
        if (popup != null || toggle != null)
            return;
        foreach (UIToggleControl child in GetComponentsInChildren<UIToggleControl>(true))
        {
            if (child.GetValue())
            {
                PlayerPrefs.SetString(GetKey(), child.gameObject.name);
                return;
            }
        }
    }

    public void SaveSelection()
    {
        if (UIPopupMenu.current != null)
            PlayerPrefs.SetString(GetKey(), UIPopupMenu.current.GetValue());
    }

    public void SaveState()
    {
        if (UIToggleControl.current != null)
            PlayerPrefs.SetInt(GetKey(), UIToggleControl.current.GetValue() ? 1 : 0);
    }
}
