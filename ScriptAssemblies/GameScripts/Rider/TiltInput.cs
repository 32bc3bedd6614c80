using OrbelEngine;

// Tilts its own object with the accelerometer reading, smoothed by a low-pass filter that advances
// twice a frame.
public class TiltInput : MonoBehaviour
{
    public Vector3 initialEuler;
    public float updateInterval = 1f / 60f;
    public float filterSeconds = 1f;
    public float filterFactor;
    public Vector3 filtered = Vector3.zero;

    void Start()
    {
        initialEuler = transform.eulerAngles;
        filtered = Input.acceleration;
        filterFactor = updateInterval / filterSeconds;
    }

    Vector3 FilterStep()
    {
        filtered = Vector3.Lerp(filtered, Input.acceleration, filterFactor);
        return filtered;
    }

    void Update()
    {
        float a = 10f * FilterStep().y;
        float b = -10f * FilterStep().x;
        transform.eulerAngles = new Vector3(initialEuler.x + a, initialEuler.y, initialEuler.z + b);
    }
}
