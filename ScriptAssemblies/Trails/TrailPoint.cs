using OrbelEngine;

// One recorded point of a trail strip.
public class TrailPoint
{
    // The direction the strip faces here; written only when the appearance fixes the facing.
    public Vector3 facing;
    public Vector3 position;
    // 0 for a strip's first point, else the newest point's sequence plus 1 when appended.
    public int sequence;
    // Seconds since the point was appended.
    public float age;
    // Distance along the strip from its first point to this one.
    public float pathLength;

    public virtual void Advance(float deltaTime)
    {
        age += deltaTime;
    }

    public float Age { get { return age; } }
    public float PathLength { get { return pathLength; } }

    public void SetPathLength(float value)
    {
        pathLength = value;
    }
}

// A point that moves on its own as it ages.
public class DriftingTrailPoint : TrailPoint
{
    // World units per second.
    public Vector3 velocity;

    public override void Advance(float deltaTime)
    {
        age += deltaTime;
        position += velocity * deltaTime;
    }
}
