using System;
using System.Collections.Generic;
using OrbelEngine;

// A script whose stored fields the content tests set by name: plain values, an array, a list, a
// nested serializable record and a reference, with defaults a content file may leave alone.
[Serializable]
public class ContentLap
{
    public string title = "first";
    public float seconds = 60f;
}

public class ContentRider : MonoBehaviour
{
    public float speed = 3.5f;
    public int[] laps = new int[0];
    public List<string> names = new List<string>();
    public ContentLap best = new ContentLap();
    public GameObject target;
    public int untouched = 7;

    public string State()
    {
        return speed + " [" + string.Join(",", Array.ConvertAll(laps, l => l.ToString())) + "] [" + string.Join(",", names.ToArray()) + "] " +
               best.title + " " + best.seconds + " " + (target != null ? target.name : "none") + " " + untouched;
    }
}
