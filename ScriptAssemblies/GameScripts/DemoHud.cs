using OrbelEngine;

// The HUD's tappable area: the toolkit's event camera sends it OnClicked when a tap on it is
// released over it. It also fills the HUD's progress bar by the rider's progress to the finish.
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
    }

    void Update()
    {
        if (rider != null && progress != null)
            progress.SetFillFraction(rider.GetProgress());
    }

    void OnClicked()
    {
        Debug.Log("DemoHud clicked at frame " + Time.frameCount);
    }
}
