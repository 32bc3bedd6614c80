using OrbelEngine;

// The on-screen joystick as the ride controls read it: its two axes and its tap state (2 after a
// double tap, set back to 1 or 0 by the reader). The touch handling comes with the touch controls.
public abstract class VCAnalogJoystickBase : MonoBehaviour
{
    const float kDegreesPerRadian = (float)(180.0 / System.Math.PI);

    public float axisX;
    public float axisY;
    int m_TapCount;

    public int TapCount { get { return m_TapCount; } set { m_TapCount = value; } }

    public float AxisMagnitudeSqr() { return axisX * axisX + axisY * axisY; }
    public float AxisAngleDegrees() { return Mathf.Atan2(axisY, axisX) * kDegreesPerRadian; }
}

// The direction pad: four buttons driven by a joystick.
public class DirectionPadBase : MonoBehaviour
{
}

// The direction pad over two-state buttons.
public class TouchControlVariantF : DirectionPadBase
{
}
