using OrbelEngine;

// Puts the current language's text for its key into the label, the text input's placeholder or
// the atlas sprite's name on its object, at start and at each language switch. Without a key it
// takes the label's text as its key.
public class UILocalizedText : MonoBehaviour
{
    public string key;
    public bool started;

    public void Start()
    {
        started = true;
        OnLanguageChanged();
    }

    public void OnEnable()
    {
        if (started)
            OnLanguageChanged();
    }

    public void OnLanguageChanged()
    {
        if (string.IsNullOrEmpty(key))
        {
            UITextLabel label = GetComponent<UITextLabel>();
            if (label != null)
                key = label.GetText();
        }
        if (!string.IsNullOrEmpty(key))
            ApplyValue(UILocalization.Get(key));
    }

    public void ApplyValue(string value)
    {
        if (string.IsNullOrEmpty(value))
            return;
        UIWidget widget = GetComponent<UIWidget>();
        UITextLabel label = widget as UITextLabel;
        if (label != null)
        {
            UITextInput input = UIToolbox.FindInAncestors<UITextInput>(label.gameObject);
            if (input != null && input.targetLabel == label)
                input.SetPlaceholder(value);
            else
                label.SetText(value);
            return;
        }
        UIAtlasSprite sprite = widget as UIAtlasSprite;
        if (sprite != null)
        {
            sprite.SetSpriteName(value);
            sprite.SnapToPixels();
        }
    }
}
