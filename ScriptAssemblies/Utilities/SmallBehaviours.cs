using System.Collections;
using OrbelEngine;

// Destroys its own object lifetime seconds after it starts, first detaching the children when
// asked so that they stay in the scene.
public class TimedSelfDestroy : MonoBehaviour
{
    public float lifetime = 1.0f;
    public bool detachChildren;

    public virtual void Main()
    {
    }

    void Start()
    {
        Invoke("DestroyNow", lifetime);
    }

    void DestroyNow()
    {
        if (detachChildren)
            transform.DetachChildren();
        Object.Destroy(gameObject);
    }
}

// A camera orbiting a target at a fixed distance, turned by the mouse's two axes.
public class OrbitAroundTarget : MonoBehaviour
{
    public Transform target;
    public float orbitDistance = 10.0f;
    public float horizontalSpeed = 250.0f;
    public float verticalSpeed = 120.0f;
    public int minPitch = -20;
    public int maxPitch = 80;
    public float yaw;
    public float pitch;

    internal const string kYawAxis = "Mouse X";
    internal const string kPitchAxis = "Mouse Y";

    public virtual void Main()
    {
    }

    void Start()
    {
        Vector3 angles = transform.eulerAngles;
        yaw = angles.y;
        pitch = angles.x;
        FreezeBodyRotation(this);
    }

    void LateUpdate()
    {
        if (target == null)
            return;
        yaw += Input.GetAxis(kYawAxis) * horizontalSpeed * 0.02f;
        pitch -= Input.GetAxis(kPitchAxis) * verticalSpeed * 0.02f;
        pitch = ClampAngle(pitch, minPitch, maxPitch);
        Quaternion rotation = Quaternion.Euler(pitch, yaw, 0.0f);
        Vector3 position = rotation * new Vector3(0.0f, 0.0f, -orbitDistance) + target.position;
        transform.rotation = rotation;
        transform.position = position;
    }

    // Physics must not turn an object a script turns itself.
    internal static void FreezeBodyRotation(Component owner)
    {
        Rigidbody body = owner.GetComponent<Rigidbody>();
        if (body != null)
            body.freezeRotation = true;
    }

    public static float ClampAngle(float angle, float min, float max)
    {
        if (angle < -360.0f)
            angle += 360.0f;
        if (angle > 360.0f)
            angle -= 360.0f;
        return Mathf.Clamp(angle, min, max);
    }
}

// A camera following behind a target at a height, its turn and height damped.
public class FollowBehindTarget : MonoBehaviour
{
    public Transform target;
    public float followDistance = 10.0f;
    public float followHeight = 5.0f;
    public float heightDamping = 2.0f;
    public float turnDamping = 3.0f;

    public virtual void Main()
    {
    }

    void LateUpdate()
    {
        if (target == null)
            return;
        float wantedYaw = target.eulerAngles.y;
        float wantedHeight = target.position.y + followHeight;
        float currentYaw = transform.eulerAngles.y;
        float currentHeight = transform.position.y;
        currentYaw = Mathf.LerpAngle(currentYaw, wantedYaw, turnDamping * Time.deltaTime);
        currentHeight = Mathf.Lerp(currentHeight, wantedHeight, heightDamping * Time.deltaTime);
        Vector3 position = target.position - Quaternion.Euler(0.0f, currentYaw, 0.0f) * Vector3.forward * followDistance;
        transform.position = new Vector3(position.x, currentHeight, position.z);
        transform.LookAt(target, Vector3.up);
    }
}

// An object turning to face a target, smoothly or at once.
public class SmoothFaceTarget : MonoBehaviour
{
    public Transform target;
    public float turnDamping = 6.0f;
    public bool smoothTurn = true;

    public virtual void Main()
    {
    }

    void Start()
    {
        OrbitAroundTarget.FreezeBodyRotation(this);
    }

    void LateUpdate()
    {
        if (target == null)
            return;
        if (smoothTurn)
        {
            Quaternion wanted = Quaternion.LookRotation(target.position - transform.position);
            transform.rotation = Quaternion.Slerp(transform.rotation, wanted, Time.deltaTime * turnDamping);
        }
        else
        {
            transform.LookAt(target);
        }
    }
}

// Drags a clicked rigid body with the mouse (or the first touch) through a spring joint on a
// kinematic helper object kept for every drag.
public class MouseDragBody : MonoBehaviour
{
    public SpringJoint dragJoint;
    public float springForce = 50.0f;
    public float springDamper = 5.0f;
    public float dragDrag = 10.0f;
    public float dragAngularDrag = 5.0f;
    public float jointMaxDistance = 0.2f;
    public bool attachAtCentreOfMass;

    internal const string kDraggerName = "Rigidbody dragger";

    public virtual void Main()
    {
    }

    void Update()
    {
        if (!Input.GetMouseButtonDown(0))
            return;
        Camera camera = FindCamera();
        if (camera == null)
            return;
        RaycastHit hit;
        if (!Physics.Raycast(camera.ScreenPointToRay(Input.mousePosition), out hit, 100.0f))
            return;
        Rigidbody body = hit.collider != null ? hit.collider.attachedRigidbody : null;
        if (body == null || body.isKinematic)
            return;
        if (dragJoint == null)
        {
            var dragger = new GameObject(kDraggerName);
            var anchorBody = (Rigidbody)dragger.AddComponent("Rigidbody");
            dragJoint = (SpringJoint)dragger.AddComponent("SpringJoint");
            anchorBody.isKinematic = true;
        }
        dragJoint.transform.position = hit.point;
        dragJoint.anchor = attachAtCentreOfMass ? AnchorAtCentreOfMass(body) : Vector3.zero;
        dragJoint.spring = springForce;
        dragJoint.damper = springDamper;
        dragJoint.maxDistance = jointMaxDistance;
        dragJoint.connectedBody = body;
        StartCoroutine("DragBody", hit.distance);
    }

    // The body's centre of mass is in its own space, so its own transform turns it into a world
    // direction (this script's transform gave a wrong anchor once the two were turned differently).
    internal Vector3 AnchorAtCentreOfMass(Rigidbody body)
    {
        Vector3 world = body.transform.TransformDirection(body.centerOfMass) + body.position;
        return dragJoint.transform.InverseTransformPoint(world);
    }

    IEnumerator DragBody(float distance)
    {
        Rigidbody body = dragJoint.connectedBody;
        float oldDrag = body.drag;
        float oldAngularDrag = body.angularDrag;
        body.drag = dragDrag;
        body.angularDrag = dragAngularDrag;
        Camera camera = FindCamera();
        while (Input.GetMouseButton(0))
        {
            if (camera != null && dragJoint != null)
                dragJoint.transform.position = camera.ScreenPointToRay(Input.mousePosition).GetPoint(distance);
            yield return null;
        }
        // A body destroyed during the drag is left alone.
        if (dragJoint != null && dragJoint.connectedBody != null)
        {
            dragJoint.connectedBody.drag = oldDrag;
            dragJoint.connectedBody.angularDrag = oldAngularDrag;
            dragJoint.connectedBody = null;
        }
    }

    internal Camera FindCamera()
    {
        Camera own = GetComponent<Camera>();
        return own != null ? own : Camera.main;
    }
}
