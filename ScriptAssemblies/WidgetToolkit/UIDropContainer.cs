using OrbelEngine;

// Marks its object, and everything under it, as a place where dragged items may be dropped.
public class UIDropContainer : MonoBehaviour
{
    // Where dropped items are parented; null means the container's own transform.
    public Transform reparentTarget;
}
