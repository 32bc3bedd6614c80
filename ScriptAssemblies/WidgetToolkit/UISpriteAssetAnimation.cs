using OrbelEngine;

// Cycles engine sprites at a frame rate (negative plays backwards) on the sprite renderer of its
// object, or failing that on its engine-sprite widget. A late update is not caught up: the next
// frame is timed from the update that switched.
public class UISpriteAssetAnimation : MonoBehaviour
{
    public Sprite[] frames;
    public SpriteRenderer spriteRenderer;
    public UISpriteAssetWidget spriteWidget;
    public int playbackRate = 20;
    public bool useRealTime = true;
    public int frameIndex;
    public float nextFrameTime;

    float Now()
    {
        return useRealTime ? UIRealTime.GetTime() : Time.time;
    }

    public void Start()
    {
        spriteRenderer = GetComponent<SpriteRenderer>();
        spriteWidget = GetComponent<UISpriteAssetWidget>();
        if (playbackRate > 0)
            nextFrameTime = Now() + 1.0f / playbackRate;
    }

    public void Update()
    {
        if (playbackRate == 0 || frames == null || frames.Length == 0)
            return;
        float now = Now();
        if (nextFrameTime < now)
        {
            int step = playbackRate > 0 ? 1 : -1;
            frameIndex = UIMath.WrapIndex(frameIndex + step, frames.Length);
            nextFrameTime = now + Mathf.Abs(1.0f / playbackRate);
            if (spriteRenderer != null)
                spriteRenderer.sprite = frames[frameIndex];
            else if (spriteWidget != null)
                spriteWidget.pendingSprite = frames[frameIndex];
        }
    }
}
