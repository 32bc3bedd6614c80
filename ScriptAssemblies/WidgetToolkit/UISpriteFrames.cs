using System.Collections.Generic;
using OrbelEngine;

// Animates the atlas sprite of its object through the atlas's sprites whose names begin with a
// prefix, in string order, at a rate in unscaled real time: at most one frame per update, the
// rest of the period carried over.
public class UISpriteFrames : MonoBehaviour
{
    public string framePrefix = "";
    public UIAtlasSprite sprite;
    public List<string> frameNames = new List<string>();
    public int playbackRate = 30;
    public bool loop = true;
    public bool snapOnChange = true;
    public float elapsed;
    public int frameIndex;
    public bool playing = true;

    public int GetFrameCount()
    {
        return frameNames.Count;
    }

    public int GetPlaybackRate()
    {
        return playbackRate;
    }

    public void SetPlaybackRate(int value)
    {
        playbackRate = value;
    }

    public string GetFramePrefix()
    {
        return framePrefix;
    }

    public void SetFramePrefix(string value)
    {
        if (!string.Equals(framePrefix, value, System.StringComparison.Ordinal))
        {
            framePrefix = value;
            RebuildFrameList();
        }
    }

    public bool GetLoop()
    {
        return loop;
    }

    public void SetLoop(bool value)
    {
        loop = value;
    }

    public bool IsPlaying()
    {
        return playing;
    }

    public void Restart()
    {
        playing = true;
        frameIndex = 0;
        if (sprite != null && frameNames.Count > 0)
            ShowFrame();
    }

    void ShowFrame()
    {
        sprite.SetSpriteName(frameNames[frameIndex]);
        if (snapOnChange)
            sprite.SnapToPixels();
    }

    public void RebuildFrameList()
    {
        if (sprite == null)
            sprite = GetComponent<UIAtlasSprite>();
        frameNames.Clear();
        UISpriteAtlas atlas = sprite != null ? sprite.GetAtlas() : null;
        if (atlas != null)
        {
            foreach (UISpriteData record in atlas.GetSpriteEntries())
            {
                if (record == null || record.name == null)
                    continue;
                if (string.IsNullOrEmpty(framePrefix) || record.name.StartsWith(framePrefix, System.StringComparison.Ordinal))
                    frameNames.Add(record.name);
            }
        }
        frameNames.Sort();
    }

    public virtual void Start()
    {
        RebuildFrameList();
    }

    public virtual void Update()
    {
        if (!playing || frameNames.Count < 2 || !Application.isPlaying || playbackRate <= 0)
            return;
        elapsed += UIRealTime.GetDeltaTime();
        float period = 1.0f / playbackRate;
        if (period < elapsed)
        {
            elapsed -= period;
            frameIndex += 1;
            if (frameIndex >= frameNames.Count)
            {
                frameIndex = 0;
                playing = loop;
            }
            if (playing && sprite != null)
                ShowFrame();
        }
    }
}
