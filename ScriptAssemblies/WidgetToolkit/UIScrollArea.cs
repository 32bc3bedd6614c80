using OrbelEngine;

// A scroll area on a panel's object: the panel tells it when its clip moved and when its content
// changed, so that it can bring its scroll bars up to date. The scrolling itself is the
// interaction components' business; these are the calls a panel makes.
public class UIScrollArea : MonoBehaviour
{
    public virtual void OnClipMoved()
    {
    }

    public void RefreshScrollBars()
    {
        RefreshScrollBars(true);
    }

    public virtual void RefreshScrollBars(bool recalculateBounds)
    {
    }
}
