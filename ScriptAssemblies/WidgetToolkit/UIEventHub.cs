using System.Collections.Generic;
using OrbelEngine;

// One list of stored callbacks per notification of its object; while a list runs the hub is
// published in current, so that the called method can tell which hub called it. A notification
// reaching any hub while another hub's callbacks run is dropped.
public class UIEventHub : MonoBehaviour
{
    public static UIEventHub current;

    public List<UIEventCallback> hoverOverCallbacks = new List<UIEventCallback>();
    public List<UIEventCallback> hoverOutCallbacks = new List<UIEventCallback>();
    public List<UIEventCallback> pressCallbacks = new List<UIEventCallback>();
    public List<UIEventCallback> releaseCallbacks = new List<UIEventCallback>();
    public List<UIEventCallback> selectCallbacks = new List<UIEventCallback>();
    public List<UIEventCallback> deselectCallbacks = new List<UIEventCallback>();
    public List<UIEventCallback> clickCallbacks = new List<UIEventCallback>();
    public List<UIEventCallback> doubleClickCallbacks = new List<UIEventCallback>();
    public List<UIEventCallback> dragOverCallbacks = new List<UIEventCallback>();
    public List<UIEventCallback> dragOutCallbacks = new List<UIEventCallback>();

    void Run(List<UIEventCallback> list)
    {
        if (current != null)
            return;
        current = this;
        try
        {
            UIEventCallback.RunAll(list);
        }
        finally
        {
            current = null;
        }
    }

    void OnHoverChanged(bool over) { HandleHover(over); }
    void OnPressChanged(bool pressed) { HandlePress(pressed); }
    void OnFocusChanged(bool selected) { HandleSelect(selected); }
    void OnClicked() { HandleClick(); }
    void OnDoubleClicked() { HandleDoubleClick(); }
    void OnDragEntered(GameObject dragged) { HandleDragOver(dragged); }
    void OnDragExited(GameObject dragged) { HandleDragOut(dragged); }

    public void HandleHover(bool over) { Run(over ? hoverOverCallbacks : hoverOutCallbacks); }
    public void HandlePress(bool pressed) { Run(pressed ? pressCallbacks : releaseCallbacks); }
    public void HandleSelect(bool selected) { Run(selected ? selectCallbacks : deselectCallbacks); }
    public void HandleClick() { Run(clickCallbacks); }
    public void HandleDoubleClick() { Run(doubleClickCallbacks); }
    public void HandleDragOver(GameObject dragged) { Run(dragOverCallbacks); }
    public void HandleDragOut(GameObject dragged) { Run(dragOutCallbacks); }
}
