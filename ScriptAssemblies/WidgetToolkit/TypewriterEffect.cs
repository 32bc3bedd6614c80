using System.Collections.Generic;
using System.Text;
using OrbelEngine;

// Reveals the text of the label on its object character by character on the unscaled clock, with
// longer pauses after sentence ends and line breaks, optionally fading each new character in and
// optionally keeping the label at its final size from the start; runs its finish callbacks when
// all of the text is shown.
public class TypewriterEffect : MonoBehaviour
{
    public struct FadeEntry
    {
        public int index;
        public string sequence;
        public float alpha;
    }

    // The effect whose finish callbacks are running.
    public static TypewriterEffect current;

    public UIScrollArea scrollArea;
    public List<UIEventCallback> finishCallbacks = new List<UIEventCallback>();
    [System.NonSerialized] public UITextLabel cachedLabel;
    [System.NonSerialized] public string fullText = "";
    [System.NonSerialized] public BetterList<FadeEntry> fades = new BetterList<FadeEntry>();
    public int charsPerSecond = 20;
    public float fadeInTime;
    public float sentencePause;
    public float lineBreakPause;
    public bool reserveFinalSize;
    [System.NonSerialized] public int currentOffset;
    [System.NonSerialized] public float nextCharTime;
    [System.NonSerialized] public bool resetPending = true;
    [System.NonSerialized] public new bool active;

    static string s_ZeroAlpha;

    static string AlphaTag(float alpha)
    {
        return "[" + UITextLayout.WriteHexAlpha(alpha) + "]";
    }

    static string ZeroAlphaTag()
    {
        if (s_ZeroAlpha == null)
            s_ZeroAlpha = AlphaTag(0.0f);
        return s_ZeroAlpha;
    }

    public bool IsActive()
    {
        return active;
    }

    public void RestartReveal()
    {
        resetPending = true;
    }

    public void Finish()
    {
        if (!active)
            return;
        active = false;
        if (!resetPending)
        {
            currentOffset = fullText.Length;
            fades.Clear();
            if (cachedLabel != null)
                cachedLabel.SetText(fullText);
        }
        if (reserveFinalSize && scrollArea != null)
            scrollArea.SyncFromBars();
        RunFinishCallbacks();
    }

    void RunFinishCallbacks()
    {
        current = this;
        try
        {
            UIEventCallback.RunAll(finishCallbacks);
        }
        finally
        {
            current = null;
        }
    }

    public void OnEnable()
    {
        resetPending = true;
        active = true;
    }

    // The first count characters, then with reserveFinalSize the rest of the text drawn fully
    // transparent so that the label keeps its final size.
    string Shown(int count, string visible)
    {
        return reserveFinalSize ? visible + ZeroAlphaTag() + fullText.Substring(count) : visible;
    }

    public void Update()
    {
        if (!active)
            return;
        if (resetPending)
        {
            currentOffset = 0;
            // The due time of an earlier reveal is dropped too, so that the restarted one is paced
            // from its first update instead of catching up with the clock.
            nextCharTime = 0.0f;
            resetPending = false;
            cachedLabel = GetComponent<UITextLabel>();
            fullText = cachedLabel != null ? cachedLabel.GetProcessedText() : "";
            if (fullText == null)
                fullText = "";
            fades.Clear();
            if (reserveFinalSize && scrollArea != null)
                scrollArea.SyncFromBars();
        }
        if (cachedLabel == null)
            return;
        float now = UIRealTime.GetTime();
        while (currentOffset < fullText.Length && nextCharTime <= now)
        {
            int last = currentOffset;
            charsPerSecond = Mathf.Max(1, charsPerSecond);
            SkipMarkup();
            ++currentOffset;
            if (currentOffset > fullText.Length)
                currentOffset = fullText.Length;
            float delay = 1.0f / charsPerSecond;
            char ch = last < fullText.Length ? fullText[last] : '\n';
            if (ch == '\n')
                delay += Pause(lineBreakPause);
            else if ((ch == '.' || ch == '!' || ch == '?') && (last + 1 == fullText.Length || fullText[last + 1] <= ' '))
                delay += Pause(sentencePause);
            nextCharTime = nextCharTime == 0.0f ? now + delay : nextCharTime + delay;
            // A fade time of 0, below 0 or not a number shows the characters at once.
            if (fadeInTime > 0.0f)
            {
                var entry = new FadeEntry { index = last, alpha = 0.0f, sequence = fullText.Substring(last, currentOffset - last) };
                fades.Add(entry);
            }
            else
            {
                cachedLabel.SetText(Shown(currentOffset, fullText.Substring(0, currentOffset)));
                if (!reserveFinalSize && scrollArea != null)
                    scrollArea.SyncFromBars();
            }
        }
        if (fades.count > 0)
            StepFades();
        else if (currentOffset == fullText.Length)
        {
            RunFinishCallbacks();
            active = false;
        }
    }

    // Pauses that are not numbers or are negative add nothing.
    static float Pause(float seconds)
    {
        return seconds > 0.0f ? seconds : 0.0f;
    }

    // Skips every markup tag at the current offset; text that only looks like the start of a tag
    // (an unclosed bracket) is no tag and is revealed as it is.
    void SkipMarkup()
    {
        float alpha = UITextLayout.markupAlpha;
        while (currentOffset < fullText.Length && fullText[currentOffset] == '[')
        {
            int before = currentOffset;
            if (!UITextLayout.ReadTag(fullText, ref currentOffset) || currentOffset <= before)
            {
                currentOffset = before;
                break;
            }
        }
        // Reading an alpha tag sets the layout's alpha; reading ahead here must not change it.
        UITextLayout.markupAlpha = alpha;
    }

    void StepFades()
    {
        float step = UIRealTime.GetDeltaTime() / fadeInTime;
        for (int i = 0; i < fades.count;)
        {
            FadeEntry e = fades[i];
            e.alpha += step;
            if (!(e.alpha < 1.0f))
                fades.RemoveAt(i);
            else
            {
                fades[i] = e;
                ++i;
            }
        }
        if (fades.count == 0)
        {
            cachedLabel.SetText(Shown(currentOffset, fullText.Substring(0, currentOffset)));
            return;
        }
        var sb = new StringBuilder();
        sb.Append(fullText, 0, fades[0].index);
        for (int i = 0; i < fades.count; ++i)
        {
            FadeEntry e = fades[i];
            sb.Append(AlphaTag(e.alpha));
            sb.Append(e.sequence);
        }
        cachedLabel.SetText(Shown(currentOffset, sb.ToString()));
    }
}
