using OrbelEngine;

// Draws attention to an end-panel button while it is on: the button swells by up to a tenth and
// back, twice a second, in real time (so also while the game is paused); switched off, it is back
// at its own size. The level flow switches it with the button's accent state.
public class ButtonHighlight : MonoBehaviour
{
    const float kSwell = 0.1f;
    const float kPulsesPerSecond = 2f;

    Vector3 m_RestScale;
    float m_Elapsed;
    bool m_Pulsing;

    void OnEnable()
    {
        m_RestScale = transform.localScale;
        m_Elapsed = 0f;
        m_Pulsing = true;
    }

    void Update()
    {
        m_Elapsed += Time.unscaledDeltaTime;
        transform.localScale = m_RestScale * ScaleAt(m_Elapsed);
    }

    void OnDisable()
    {
        if (m_Pulsing)
            transform.localScale = m_RestScale;
        m_Pulsing = false;
    }

    // The button's size, as a multiple of its own, a given time into the highlight.
    public static float ScaleAt(float seconds)
    {
        return 1f + kSwell * 0.5f * (1f - Mathf.Cos(2f * (float)System.Math.PI * kPulsesPerSecond * seconds));
    }
}
