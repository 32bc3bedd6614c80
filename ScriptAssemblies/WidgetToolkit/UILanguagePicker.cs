using OrbelEngine;

// Turns the popup menu on the same object into a language selector: at start it lists the
// languages of the localisation tables and shows the current one; picking an item makes it the
// interface language.
public class UILanguagePicker : MonoBehaviour
{
    [System.NonSerialized] public UIPopupMenu popupMenu;

    void Start()
    {
        popupMenu = GetComponent<UIPopupMenu>();
        if (popupMenu == null)
            return;
        string[] known = UILocalization.GetLanguageNames();
        if (known != null)
        {
            popupMenu.items.Clear();
            popupMenu.items.AddRange(known);
            popupMenu.SetValue(UILocalization.GetLanguage());
        }
        // Added after the selection above, so that the picker does not react to its own start.
        UIEventCallback.Add(popupMenu.changeCallbacks, HandleChange);
    }

    public void HandleChange()
    {
        if (UIPopupMenu.current != null)
            UILocalization.SetLanguage(UIPopupMenu.current.GetValue());
    }
}
