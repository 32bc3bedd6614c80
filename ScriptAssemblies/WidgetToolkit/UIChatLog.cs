using OrbelEngine;

// A list of paragraphs shown in one label, at most maxParagraphs of them, scrolled through their
// wrapped lines by the wheel, a drag or a scroll bar. A text log fills from the top and starts at
// its first line, a chat log fills from the bottom and starts at its last.
public class UIChatLog : MonoBehaviour
{
    public class UIChatParagraph
    {
        public string text;
        public string[] lines;
    }

    public UITextLabel outputLabel;
    public UIValueBar scrollControl;
    public char[] lineSeparator = { '\n' };
    public BetterList<UIChatParagraph> paragraphs = new BetterList<UIChatParagraph>();
    public UIChatLogStyle style = UIChatLogStyle.Text;
    public int maxParagraphs = 50;
    public float scroll;
    public int totalLines;
    public int lastWidth;
    public int lastHeight;

    const int kUnboundedHeight = 1000000;
    const float kDefaultLineHeight = 20f;

    public bool IsUsable()
    {
        return outputLabel != null && outputLabel.GetAnyFont() != null;
    }

    public float GetScroll()
    {
        return scroll;
    }

    public void SetScroll(float v)
    {
        v = Mathf.Clamp01(v);
        if (!IsUsable() || v == scroll)
            return;
        if (scrollControl != null)
        {
            scrollControl.SetValue(v);
            // A bar already at that value runs no change callback: the log follows it itself.
            if (scroll != scrollControl.GetValue())
            {
                scroll = scrollControl.GetValue();
                ShowVisibleLines();
            }
        }
        else
        {
            scroll = v;
            ShowVisibleLines();
        }
    }

    public float LineHeight()
    {
        return outputLabel != null ? outputLabel.GetTextSize() + outputLabel.lineSpacing : kDefaultLineHeight;
    }

    int VisibleLines()
    {
        return Mathf.FloorToInt(outputLabel.height / LineHeight());
    }

    public int ScrollableLines()
    {
        if (!IsUsable())
            return 0;
        return Mathf.Max(0, totalLines - VisibleLines());
    }

    // The oldest paragraphs make room (one is reused); a log whose stored history length is 0 or
    // less keeps none.
    public void AddParagraph(string text)
    {
        UIChatParagraph p = null;
        while (paragraphs.count > 0 && paragraphs.count >= maxParagraphs)
        {
            p = paragraphs[0];
            paragraphs.RemoveAt(0);
        }
        if (maxParagraphs > 0)
        {
            if (p == null)
                p = new UIChatParagraph();
            p.text = text;
            paragraphs.Add(p);
        }
        Rebuild();
    }

    public void Add(string text) { AddParagraph(text); }

    public void ClearParagraphs()
    {
        paragraphs.Clear();
        ShowVisibleLines();
    }

    public void Start()
    {
        if (outputLabel == null)
            outputLabel = GetComponentInChildren<UITextLabel>();
        if (scrollControl != null)
            UIEventCallback.Add(scrollControl.changeCallbacks, OnScrollBarChanged);
        if (outputLabel != null)
        {
            outputLabel.SetOverflow(UITextOverflow.Truncate);
            outputLabel.SetPivot(style == UIChatLogStyle.Chat ? UIPivot.BottomLeft : UIPivot.TopLeft);
        }
        SetScroll(style == UIChatLogStyle.Chat ? 1f : 0f);
    }

    public void Update()
    {
        if (!IsUsable())
            return;
        if (outputLabel.width != lastWidth || outputLabel.height != lastHeight)
        {
            lastWidth = outputLabel.width;
            lastHeight = outputLabel.height;
            Rebuild();
        }
    }

    public void OnWheelScrolled(float delta)
    {
        int s = ScrollableLines();
        if (s != 0)
            SetScroll(scroll - delta * LineHeight() / s);
    }

    public void OnDragMoved(Vector2 delta)
    {
        int s = ScrollableLines();
        if (s != 0)
            SetScroll(scroll + delta.y / LineHeight() / s);
    }

    public void OnScrollBarChanged()
    {
        scroll = UIValueBar.current != null ? UIValueBar.current.GetValue() : scroll;
        ShowVisibleLines();
    }

    public void Rebuild()
    {
        if (!IsUsable())
            return;
        totalLines = 0;
        outputLabel.PushLayoutSettings();
        UITextLayout.boxHeight = kUnboundedHeight;
        for (int i = 0; i < paragraphs.count; ++i)
        {
            UIChatParagraph p = paragraphs[i];
            string wrapped;
            UITextLayout.Wrap(p.text, out wrapped);
            p.lines = wrapped.Split(lineSeparator);
            totalLines += p.lines.Length;
        }
        UITextLabel.ReleaseLayoutFonts();
        UIScrollbarControl bar = scrollControl as UIScrollbarControl;
        if (bar != null)
            bar.SetBarSize(totalLines == 0 ? 1f : 1f - (float)ScrollableLines() / totalLines);
        ShowVisibleLines();
    }

    public void ShowVisibleLines()
    {
        if (!IsUsable())
            return;
        if (totalLines == 0 || paragraphs.count == 0)
        {
            outputLabel.SetText("");
            return;
        }
        int visible = VisibleLines();
        int skip = Mathf.RoundToInt(scroll * Mathf.Max(0, totalLines - visible));
        var shown = new System.Text.StringBuilder();
        int taken = 0;
        for (int i = 0; i < paragraphs.count && taken < visible; ++i)
        {
            string[] lines = paragraphs[i].lines;
            if (lines == null)
                continue;
            for (int j = 0; j < lines.Length && taken < visible; ++j)
            {
                if (skip > 0)
                {
                    --skip;
                    continue;
                }
                if (taken > 0)
                    shown.Append('\n');
                shown.Append(lines[j]);
                ++taken;
            }
        }
        outputLabel.SetText(shown.ToString());
    }
}
