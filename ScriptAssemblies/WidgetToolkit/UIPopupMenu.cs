using OrbelEngine;

// A popup list of choices. The menu whose selection callbacks are running is the current one, so
// that handlers such as a label's ShowPopupSelection can read what was chosen.
public class UIPopupMenu : MonoBehaviour
{
    public static UIPopupMenu current;
    public string value;
    public bool isLocalized;
}
