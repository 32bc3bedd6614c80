using OrbelEngine;

// Publishes the transform that carries dragged items while they are dragged, typically a
// top-level object of the interface so that they draw above everything else.
public class UIDragDropLayer : MonoBehaviour
{
    public static Transform root;

    public void OnEnable()
    {
        root = transform;
    }

    public void OnDisable()
    {
        if (root == transform)
            root = null;
    }
}
