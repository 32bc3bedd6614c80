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

// A list element whose class starts with values of its own: an element the content adds takes
// them for the fields it leaves out, as an element the player makes does.
[Serializable]
public class ContentMember
{
    public string name = "nobody";
    public bool present = true;
    public int number = 9;
    public ContentLap lap = new ContentLap();
}

public class ContentTeam : MonoBehaviour
{
    public List<ContentMember> members = new List<ContentMember>();
    public ContentMember[] reserves = new ContentMember[0];
    public float[] weights = new float[0];

    static string Of(ContentMember m)
    {
        return m.name + ":" + m.present + ":" + m.number + ":" + m.lap.title + ":" + m.lap.seconds;
    }

    public string State()
    {
        return string.Join(" ", members.ConvertAll(Of).ToArray()) + " | " + string.Join(" ", Array.ConvertAll(reserves, Of)) + " | " +
               string.Join(",", Array.ConvertAll(weights, w => w.ToString()));
    }
}

// Holds another object's script: the content names one on a later object.
public class ContentCoach : MonoBehaviour
{
    public ContentTeam team;

    public string State()
    {
        return team != null ? team.name + " " + team.State() : "none";
    }
}

// A field of a class type holding a string and a number, beside a plain number.
[Serializable]
public class ContentNote
{
    public string text = "old";
    public int count = 2;
}

public class ContentNotes : MonoBehaviour
{
    public ContentNote note = new ContentNote();
    public int plain = 5;

    public string State()
    {
        return note.text + " " + note.count + " " + plain;
    }
}
