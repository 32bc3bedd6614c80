using OrbelEngine;

// A named version: a text and three numbers.
public class VersionRecord
{
    public string text;
    public int first;
    public int second;
    public int third;

    public VersionRecord(string text, int first, int second, int third)
    {
        this.text = text;
        this.first = first;
        this.second = second;
        this.third = third;
    }

    public string Describe()
    {
        return text + " " + first + "." + second + "." + third;
    }

    public bool Matches(VersionRecord other, bool ignoreThird)
    {
        return text == other.text && first == other.first && second == other.second && (ignoreThird || third == other.third);
    }
}

// A closed range of floats.
public class FloatRange
{
    public float minimum;
    public float maximum;

    public FloatRange(float minimum, float maximum)
    {
        this.minimum = minimum;
        this.maximum = maximum;
    }

    public bool Includes(float value)
    {
        return minimum <= value && value <= maximum;
    }
}

// Editor line drawings (no effect in the player).
public static class GizmoDrawing
{
    // A circle of `segments` lines about `axis`, starting at axis * radius turned by 90 degrees
    // about x.
    public static void DrawCircle(Vector3 centre, Vector3 axis, float radius, int segments)
    {
        Vector3 spoke = Quaternion.AngleAxis(90.0f, Vector3.right) * (axis * radius);
        Quaternion step = Quaternion.AngleAxis(360.0f / segments, axis);
        for (int i = 0; i < segments; ++i)
        {
            Vector3 next = step * spoke;
            Gizmos.DrawLine(centre + spoke, centre + next);
            spoke = next;
        }
    }

    // A line with two head strokes turned 45 degrees either way about z.
    public static void DrawArrow(Vector3 from, Vector3 to, float headLength)
    {
        Gizmos.DrawLine(from, to);
        Vector3 back = -(to - from).normalized * headLength;
        Gizmos.DrawLine(to, to + Quaternion.AngleAxis(45.0f, Vector3.forward) * back);
        Gizmos.DrawLine(to, to + Quaternion.AngleAxis(-45.0f, Vector3.forward) * back);
    }
}
