using OrbelEngine;

// Shows or hides an object when its own object is clicked.
public class UIClickActivate : MonoBehaviour
{
    public GameObject targetObject;
    public bool setActive = true;

    void OnClicked() { HandleClick(); }

    public void HandleClick()
    {
        if (targetObject != null)
            UIToolbox.SetObjectActive(targetObject, setActive);
    }
}
