using System.Collections;
using OrbelEngine;

// A slow-motion zone: entering it ramps the game's time scale down and holds it at half speed;
// leaving it ramps the scale back up to normal. A ramp that finds the time scale changed since
// its own last write (a pause, the other ramp, a script) ends at once without writing, so it
// never undoes a pause nor runs on while the game stands still.
public class CoroutineRunner : MonoBehaviour
{
    void OnTriggerEnter(Collider other)
    {
        OnZoneEnter(other);
    }

    void OnTriggerExit(Collider other)
    {
        OnZoneExit(other);
    }

    public void OnZoneEnter(object unused)
    {
        StopCoroutine("SlowDown");
        StartCoroutine("SlowDown");
    }

    public void OnZoneExit(object unused)
    {
        StopCoroutine("SlowDown");
        StartCoroutine("SpeedUp");
    }

    IEnumerator SlowDown()
    {
        float t = Time.timeScale;
        while (0.4f < t)
        {
            t -= Time.deltaTime;
            Time.timeScale = t;
            yield return null;
            if (Time.timeScale != t)
                yield break;
        }
        Time.timeScale = 0.5f;
    }

    IEnumerator SpeedUp()
    {
        float t = Time.timeScale;
        while (t < 1f)
        {
            t += Time.deltaTime / 1.5f;
            Time.timeScale = t;
            yield return null;
            if (Time.timeScale != t)
                yield break;
        }
        Time.timeScale = 1f;
    }
}
