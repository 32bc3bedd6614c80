using OrbelEngine;

// The HUD's tappable area is its pause button: a click button (its trigger box makes it hittable)
// that grows under the finger and calls PausePressed when a tap on it is released over it. The
// script also fades the distance label in over half a second and fills the HUD's progress bar by
// the rider's progress to the finish.
public class DemoHud : MonoBehaviour
{
    DemoRider rider;
    UIAtlasSprite progress;

    void Start()
    {
        GameObject riderObject = GameObject.Find("Rider");
        GameObject bar = GameObject.Find("HUD Progress Fill");
        rider = riderObject != null ? riderObject.GetComponent<DemoRider>() : null;
        progress = bar != null ? bar.GetComponent<UIAtlasSprite>() : null;

        UIClickButton pause = gameObject.AddComponent<UIClickButton>();
        pause.animatedTarget = bar;
        UIEventCallback.Add(pause.clickCallbacks, new UIEventCallback(this, "PausePressed"));
        gameObject.AddComponent<UIButtonGrow>();

        GameObject distance = GameObject.Find(kDistanceLabelName);
        if (distance != null)
        {
            AlphaTween fade = AlphaTween.Begin(distance, kFadeInSeconds, 1.0f);
            fade.from = 0.0f;
            fade.Sample(0.0f, false);
        }
    }

    const string kDistanceLabelName = "HUD Distance";
    const float kFadeInSeconds = 0.5f;

    void Update()
    {
        if (rider != null && progress != null)
            progress.SetFillFraction(rider.GetProgress());
    }

    void PausePressed()
    {
        Debug.Log("DemoHud pause pressed at frame " + Time.frameCount);
    }
}
