using OrbelEngine;

// A spring that moves its object to a target position; a panel pulls its content inside its clip
// area with one. Begin sets it up and switches it on; the motion belongs to the interaction
// components.
public class PositionSpring : MonoBehaviour
{
    public Vector3 target = Vector3.zero;
    public float strength = 10.0f;
    public bool worldSpace;
    public bool ignoreTimeScale;

    public static PositionSpring Begin(GameObject go, Vector3 pos, float strength)
    {
        PositionSpring spring = UIToolbox.GetOrAddComponent<PositionSpring>(go);
        spring.target = pos;
        spring.strength = strength;
        if (!spring.enabled)
            spring.enabled = true;
        return spring;
    }
}
