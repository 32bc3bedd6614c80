using OrbelEngine;

// Appends a plain point each time the object has travelled `minSpacing` since the last one, at
// where the object was at the previous frame.
public class DistanceTrail : TrailEffectBase
{
    public float minSpacing = 0.1f;
    protected Vector3 previousPosition;
    protected float travelSinceLastPoint;

    protected override void Update()
    {
        EmitByDistance(this, ref previousPosition, ref travelSinceLastPoint, minSpacing, () => new TrailPoint());
        base.Update();
    }

    protected override void OnEnable()
    {
        previousPosition = ownTransform.position;
    }

    protected override void OnEmissionStarted()
    {
        previousPosition = ownTransform.position;
        travelSinceLastPoint = 0.0f;
    }

    protected override void Reset()
    {
        base.Reset();
        minSpacing = 0.1f;
    }

    internal delegate TrailPoint PointMaker();

    // The distance emission both distance trails share: only while emitting, the travel since the
    // last point grows by the frame's move; once it reaches the spacing a point goes where the
    // object was.
    internal static void EmitByDistance(TrailEffectBase trail, ref Vector3 previous, ref float travel, float spacing, PointMaker make)
    {
        if (!trail.IsEmitting)
            return;
        Vector3 now = trail.OwnPosition;
        travel += Vector3.Distance(now, previous);
        if (travel != 0.0f && travel >= spacing)
        {
            trail.Append(make(), previous);
            travel = 0.0f;
        }
        previous = now;
    }
}

// A distance trail of drifting points; its first point can hold on to an anchor.
public class DriftingDistanceTrail : TrailEffectBase
{
    public Transform anchor;
    public float minSpacing = 0.1f;
    protected Vector3 previousPosition;
    protected float travelSinceLastPoint;
    public float driftSpeed = 1.0f;

    protected override void Update()
    {
        DistanceTrail.EmitByDistance(this, ref previousPosition, ref travelSinceLastPoint, minSpacing, () => new DriftingTrailPoint());
        base.Update();
    }

    protected override void OnEnable()
    {
        previousPosition = ownTransform.position;
    }

    protected override void OnEmissionStarted()
    {
        previousPosition = ownTransform.position;
        travelSinceLastPoint = 0.0f;
    }

    protected override void OnPointCreated(TrailPoint point)
    {
        DriftingTimedTrail.Scatter(point, driftSpeed);
    }

    // After the point's own drift: the strip's first point stays on the anchor while it lives.
    protected override void OnPointAdvanced(TrailPoint point, float deltaTime)
    {
        if (anchor != null && point.sequence == 0)
            point.position = anchor.position;
    }

    protected override void Reset()
    {
        base.Reset();
        minSpacing = 0.1f;
        driftSpeed = 1.0f;
    }

    public void AttachAnchor(Transform transform)
    {
        anchor = transform;
    }

    public void DetachAnchor()
    {
        anchor = null;
    }
}

// Appends a drifting, rising point every `emitInterval` seconds (at most one a frame).
public class DriftingTimedTrail : TrailEffectBase
{
    public float emitInterval = 0.1f;
    public Vector3 riseVelocity = new Vector3(0.0f, 0.5f, 0.0f);
    public float driftSpeed = 0.05f;
    protected float sinceLastPoint;

    protected override void Update()
    {
        if (emitState)
        {
            sinceLastPoint += Time.deltaTime;
            if (sinceLastPoint >= emitInterval)
            {
                AppendPoint(new DriftingTrailPoint(), ownTransform.position);
                sinceLastPoint = 0.0f;
            }
        }
        base.Update();
    }

    protected override void OnEnable()
    {
        sinceLastPoint = 0.0f;
    }

    protected override void OnEmissionStarted()
    {
        sinceLastPoint = 0.0f;
    }

    protected override void OnPointCreated(TrailPoint point)
    {
        Scatter(point, driftSpeed);
    }

    protected override void OnPointAdvanced(TrailPoint point, float deltaTime)
    {
        point.position += riseVelocity * deltaTime;
    }

    protected override void Reset()
    {
        base.Reset();
        appearance.widthOverAge = new AnimationCurve(new Keyframe(0.0f, 0.0f), new Keyframe(0.5f, 0.2f), new Keyframe(1.0f, 0.2f));
        appearance.lifetime = 6.0f;
        riseVelocity = new Vector3(0.0f, 0.5f, 0.0f);
        emitInterval = 0.1f;
        driftSpeed = 0.05f;
    }

    // A drifting point's velocity: a uniformly random direction at the drift speed. Only drifting
    // points are accepted (a plain one is a type failure).
    internal static void Scatter(TrailPoint point, float speed)
    {
        ((DriftingTrailPoint)point).velocity = Random.onUnitSphere * speed;
    }
}
