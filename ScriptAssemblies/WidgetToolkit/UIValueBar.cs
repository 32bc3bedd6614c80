using System.Collections.Generic;
using OrbelEngine;

// A bar showing a value from 0 to 1, optionally in steps. The bar whose change callbacks are
// running is the current one.
public class UIValueBar : MonoBehaviour
{
    public static UIValueBar current;
    public List<UIEventCallback> onChange = new List<UIEventCallback>();
    public int numberOfSteps;
    [SerializeField] float m_RawValue = 1f;

    // With two or more steps, the value snapped to the nearest step.
    public float GetValue()
    {
        if (numberOfSteps > 1)
            return Mathf.Round(m_RawValue * (numberOfSteps - 1)) / (numberOfSteps - 1);
        return m_RawValue;
    }

    public void SetValue(float value)
    {
        float before = GetValue();
        m_RawValue = Mathf.Clamp01(value);
        if (before == GetValue())
            return;
        // A bar changed by another bar's callback is current while its own callbacks run.
        UIValueBar outer = current;
        current = this;
        try
        {
            UIEventCallback.RunAll(onChange);
        }
        finally
        {
            current = outer;
        }
    }
}
