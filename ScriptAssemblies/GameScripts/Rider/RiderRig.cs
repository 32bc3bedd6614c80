using System.Collections.Generic;
using OrbelEngine;

// Switches the rider and the bike between two physical set-ups. Riding: the ragdoll's bodies are
// kinematic, most of its colliders are off and the bike is light. Crashed: the ragdoll's bodies
// fly free with the rider's velocity and the bike turns heavy and sluggish. A restore puts every
// pose it touches back to the scene's start. The rig checks nothing: a scene without one of its
// named objects stops the step at its first use with the script exception.
public class RiderRig : MonoBehaviour
{
    // The objects the rig finds by name.
    public const string AttachParentName = "BikeBodyParent";
    public const string DetachablePartName = "BikeBody";
    public const string ResetterHolderName = "Crate";
    public const string ContactPartAName = "FrontWheel";
    public const string ContactPartBName = "RearWheel";
    public const string GuardBoxName = "RagdollGuard";
    // Ragdoll parts that keep colliding while riding (bodies and boxes), a further kept box and a
    // kept sphere.
    public const string AlwaysCollidingA = "RiderTorso";
    public const string AlwaysCollidingB = "RagdollSeat";
    public const string KeptBoxName = "RagdollBack";
    public const string KeptSphereName = "RiderHead";

    public GameObject ragdollRoot;
    public GameObject extraPoseRoot;
    public GameObject pushBody;
    public GameObject riderBody;
    [System.NonSerialized] public GameObject attachParent;
    public GameObject animatedModel;
    public GameObject tinyColliderHost;
    public PhysicMaterial crashMaterial1;
    public PhysicMaterial crashMaterial2;
    public PhysicMaterial rideMaterial;
    [System.NonSerialized] public Rigidbody[] ragdollBodies;
    [System.NonSerialized] public BoxCollider[] ragdollBoxes;
    [System.NonSerialized] public CapsuleCollider[] ragdollCapsules;
    [System.NonSerialized] public SphereCollider[] ragdollSpheres;
    [System.NonSerialized] public RigidbodyResetter resetter;
    [System.NonSerialized] public RiderState state;
    [System.NonSerialized] public GameObject contactPartA;
    [System.NonSerialized] public GameObject contactPartB;
    [System.NonSerialized] public GameObject detachablePart;
    [System.NonSerialized] public BoxCollider guardBox;
    [System.NonSerialized] public Dictionary<Transform, Vector3> ragdollLocalPositions = new Dictionary<Transform, Vector3>();
    [System.NonSerialized] public Dictionary<Transform, Quaternion> ragdollLocalRotations = new Dictionary<Transform, Quaternion>();
    [System.NonSerialized] public Dictionary<Transform, Vector3> extraLocalPositions = new Dictionary<Transform, Vector3>();
    [System.NonSerialized] public Dictionary<Transform, Quaternion> extraLocalRotations = new Dictionary<Transform, Quaternion>();
    [System.NonSerialized] public float savedRiderAngularDrag;
    [System.NonSerialized] public float savedRiderMass;
    [System.NonSerialized] public Vector3 startPosition;
    [System.NonSerialized] public Vector3 startEulerAngles;

    // On wake-up, so that it is done before any behaviour's start restores the rig.
    void Awake()
    {
        SetUp();
    }

    public void SetUp()
    {
        SaveRagdollPose();
        SaveExtraPose();
        startPosition = transform.position;
        startEulerAngles = transform.eulerAngles;
        attachParent = GameObject.Find(AttachParentName);
        detachablePart = GameObject.Find(DetachablePartName);
        resetter = GameObject.Find(ResetterHolderName).GetComponent<RigidbodyResetter>();
        ragdollBodies = ragdollRoot.GetComponentsInChildren<Rigidbody>();
        ragdollBoxes = ragdollRoot.GetComponentsInChildren<BoxCollider>();
        ragdollCapsules = ragdollRoot.GetComponentsInChildren<CapsuleCollider>();
        ragdollSpheres = ragdollRoot.GetComponentsInChildren<SphereCollider>();
        state = GetComponent<RiderState>();
        contactPartA = GameObject.Find(ContactPartAName);
        contactPartB = GameObject.Find(ContactPartBName);
        guardBox = GameObject.Find(GuardBoxName).GetComponent<BoxCollider>();
        savedRiderAngularDrag = riderBody.rigidbody.angularDrag;
        savedRiderMass = riderBody.rigidbody.mass;
        DisableRagdollColliders();
        DisableBodyCollisions();
    }

    static bool AlwaysColliding(string name)
    {
        return name == AlwaysCollidingA || name == AlwaysCollidingB;
    }

    void DisableBodyCollisions()
    {
        foreach (Rigidbody body in ragdollBodies)
            if (!AlwaysColliding(body.gameObject.name))
                body.detectCollisions = false;
    }

    void DisableRagdollColliders()
    {
        foreach (BoxCollider box in ragdollBoxes)
        {
            string name = box.gameObject.name;
            if (name != GuardBoxName && !AlwaysColliding(name) && name != KeptBoxName)
                box.enabled = false;
        }
        foreach (CapsuleCollider capsule in ragdollCapsules)
            capsule.enabled = false;
        foreach (SphereCollider sphere in ragdollSpheres)
            if (sphere.gameObject.name != KeptSphereName)
                sphere.enabled = false;
    }

    void EnableRagdollColliders()
    {
        foreach (BoxCollider box in ragdollBoxes)
            box.enabled = true;
        foreach (CapsuleCollider capsule in ragdollCapsules)
            capsule.enabled = true;
        foreach (SphereCollider sphere in ragdollSpheres)
            sphere.enabled = true;
    }

    static void SavePose(GameObject root, Dictionary<Transform, Vector3> positions, Dictionary<Transform, Quaternion> rotations)
    {
        positions.Clear();
        rotations.Clear();
        foreach (Transform t in root.GetComponentsInChildren<Transform>())
        {
            positions[t] = t.localPosition;
            rotations[t] = t.localRotation;
        }
    }

    static void RestorePose(Dictionary<Transform, Vector3> positions, Dictionary<Transform, Quaternion> rotations)
    {
        foreach (KeyValuePair<Transform, Vector3> entry in positions)
            entry.Key.localPosition = entry.Value;
        foreach (KeyValuePair<Transform, Quaternion> entry in rotations)
            entry.Key.localRotation = entry.Value;
    }

    void SaveRagdollPose() { SavePose(ragdollRoot, ragdollLocalPositions, ragdollLocalRotations); }
    void SaveExtraPose() { SavePose(extraPoseRoot, extraLocalPositions, extraLocalRotations); }
    void RestoreRagdollPose() { RestorePose(ragdollLocalPositions, ragdollLocalRotations); }
    void RestoreExtraPose() { RestorePose(extraLocalPositions, extraLocalRotations); }

    void SetContactMaterial(PhysicMaterial material)
    {
        contactPartA.collider.material = material;
        contactPartB.collider.material = material;
    }

    // Mode 1 and 2 choose the wheels' crash material; any other mode keeps theirs.
    public void ReleaseRagdoll(int mode)
    {
        EnableRagdollColliders();
        if (mode == 1)
            SetContactMaterial(crashMaterial1);
        else if (mode == 2)
            SetContactMaterial(crashMaterial2);
        animatedModel.GetComponent<Animation>().Stop();
        state.crashed = true;
        guardBox.enabled = false;
        detachablePart.transform.parent = null;
        BoxCollider tiny = tinyColliderHost.AddComponent<BoxCollider>();
        tiny.size = new Vector3(0.01f, 0.01f, 0.01f);
        rigidbody.mass = 40f;
        rigidbody.angularDrag = 100f;
        Rigidbody rider = riderBody.rigidbody;
        foreach (Rigidbody body in ragdollBodies)
        {
            if (AlwaysColliding(body.gameObject.name))
                continue;
            body.detectCollisions = true;
            Vector3 position = body.transform.position;
            body.isKinematic = false;
            body.MovePosition(position);
            body.velocity = rider.velocity;
            body.angularVelocity = rider.angularVelocity;
            body.interpolation = RigidbodyInterpolation.Interpolate;
        }
    }

    public void TumbleBody()
    {
        Rigidbody body = riderBody.rigidbody;
        body.AddTorque(body.transform.right * 200f);
        body.angularDrag = 0.01f;
        body.mass = 2f;
        body.constraints = RigidbodyConstraints.None;
    }

    // A crash impulse of its own: the pushed body backwards, the rider forwards.
    public void PushOff()
    {
        pushBody.rigidbody.AddForce(new Vector3(-2000f, 0f, 0f));
        Rigidbody body = riderBody.rigidbody;
        body.AddForce(new Vector3(200f, 0f, 0f));
        body.angularDrag = 0.01f;
        body.mass = 2f;
    }

    public void RestoreRig()
    {
        resetter.ResetPose();
        detachablePart.transform.parent = attachParent.transform;
        // None there when no crash came since the last restore.
        BoxCollider tiny = tinyColliderHost.GetComponent<BoxCollider>();
        if (tiny != null)
            Destroy(tiny);
        DisableRagdollColliders();
        DisableBodyCollisions();
        state.crashed = false;
        foreach (Rigidbody body in ragdollBodies)
        {
            if (!body.isKinematic)
            {
                body.velocity = Vector3.zero;
                body.angularVelocity = Vector3.zero;
            }
            body.isKinematic = true;
            body.interpolation = RigidbodyInterpolation.None;
        }
        SetContactMaterial(rideMaterial);
        Rigidbody rider = riderBody.rigidbody;
        rider.angularDrag = savedRiderAngularDrag;
        rider.mass = savedRiderMass;
        RestoreRagdollPose();
        RestoreExtraPose();
        transform.position = startPosition;
        transform.eulerAngles = startEulerAngles;
        guardBox.enabled = true;
        // Frozen along z and about x and y: the rider's body stays in the side-view plane.
        rider.constraints = RigidbodyConstraints.FreezePositionZ | RigidbodyConstraints.FreezeRotationX | RigidbodyConstraints.FreezeRotationY;
        Rigidbody own = rigidbody;
        own.inertiaTensorRotation = Quaternion.identity;
        own.inertiaTensor = new Vector3(1f, 1f, 1f);
        own.centerOfMass = Vector3.zero;
        own.angularDrag = 12f;
        own.drag = 0.1f;
        own.mass = 2f;
    }
}
