using OrbelEngine;

// A texture that turns towards a target by showing one of a grid of UV frames: the frame's
// column follows the target's yaw, its row the pitch, both in degrees within the limits the
// mesh's own extent sets; a target behind the object sends the look back to the centre.
public class EchoUVLookAt : EchoGameObject
{
    public Transform lookTarget;
    public int gridSize = 33;
    public float margin = 0.1f;
    public float moveTime = 1.0f;
    internal int currentColumn, currentRow;
    internal int startColumn, startRow;
    internal int goalColumn, goalRow;
    internal float minYaw, maxYaw, minPitch, maxPitch;
    internal float moveProgress, moveElapsed, moveDuration;
    internal bool tracking;
    internal bool moving;
    internal Vector3 lastPoint;

    const float kDegrees = 180.0f / 3.1415927f;

    protected virtual void Start()
    {
        PrepareLook();
    }

    protected virtual void Update()
    {
        UpdateLook();
    }

    public void SetLookTarget(Transform target)
    {
        lookTarget = target;
    }

    // A grid below one frame a side is read as one frame.
    public void PrepareLook()
    {
        tracking = false;
        moving = false;
        if (gridSize < 1)
            gridSize = 1;
        int centre = gridSize / 2;
        currentColumn = currentRow = startColumn = startRow = goalColumn = goalRow = centre;
        margin = Mathf.Clamp(margin, 0.0f, 0.3f);
        AddGridFrames(gridSize, gridSize, margin);
        MeshFilter filter = GetComponent<MeshFilter>();
        Mesh mesh = filter != null ? filter.mesh : null;
        if (mesh == null)
            return;
        var min = new Vector3(9999, 9999, 9999);
        var max = new Vector3(-9999, -9999, -9999);
        foreach (Vector3 v in mesh.vertices)
        {
            min = Vector3.Min(min, v);
            max = Vector3.Max(max, v);
        }
        float cz = (min.z + max.z) / 2.0f;
        minYaw = Mathf.Atan2(min.x, cz) * kDegrees;
        maxYaw = Mathf.Atan2(max.x, cz) * kDegrees;
        minPitch = Mathf.Atan2(min.y, cz) * kDegrees;
        maxPitch = Mathf.Atan2(max.y, cz) * kDegrees;
    }

    public void LookAtPoint(Vector3 point)
    {
        if (point == lastPoint)
            return;
        lastPoint = point;
        Vector3 local = transform.InverseTransformPoint(point);
        if (local.z > 0.0f)
        {
            tracking = moving = true;
            float yaw = Mathf.Clamp(Mathf.Atan2(local.x, local.z) * kDegrees, minYaw, maxYaw);
            // In degrees like the yaw and the limits: a pitch in radians never left the middle rows.
            float pitch = Mathf.Clamp(Mathf.Atan2(local.y, local.z) * kDegrees, minPitch, maxPitch);
            goalColumn = (int)((gridSize - 1) * Mathf.InverseLerp(minYaw, maxYaw, yaw));
            goalRow = (int)((gridSize - 1) * Mathf.InverseLerp(minPitch, maxPitch, pitch));
            startColumn = currentColumn;
            startRow = currentRow;
            moveDuration = moveTime;
            moveElapsed = moveTime * 0.1f;
        }
        else if (tracking)
        {
            moving = true;
            tracking = false;
            moveDuration = moveTime;
            moveElapsed = 0.0f;
            startColumn = currentColumn;
            startRow = currentRow;
            goalColumn = goalRow = gridSize / 2;
        }
    }

    public void UpdateLook()
    {
        if (lookTarget == null)
            return;
        LookAtPoint(lookTarget.position);
        if (!moving)
            return;
        moveElapsed += Time.deltaTime;
        moveProgress = moveElapsed / moveDuration;
        currentColumn = (int)Mathf.Lerp(startColumn, goalColumn, moveProgress);
        currentRow = (int)Mathf.Lerp(startRow, goalRow, moveProgress);
        SetFrame(currentColumn + gridSize * currentRow);
        if (moveProgress >= 1.0f)
            moving = false;
    }
}

// One look-at target handed to many look-at objects.
public class EchoLookAtGroup : EchoGameObject
{
    public EchoUVLookAt[] lookers;
    public Transform groupTarget;

    protected virtual void Start()
    {
        ApplyGroupTarget();
    }

    public void SetGroupTarget(Transform target)
    {
        groupTarget = target;
        ApplyGroupTarget();
    }

    public void ApplyGroupTarget()
    {
        if (lookers == null)
            return;
        foreach (EchoUVLookAt looker in lookers)
            if (looker != null)
                looker.lookTarget = groupTarget;
    }
}
