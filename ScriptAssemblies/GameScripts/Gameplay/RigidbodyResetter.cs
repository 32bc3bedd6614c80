using OrbelEngine;

// Remembers where its rigid body started and puts it back there at rest: when the rider rig is
// restored, and when the reset key comes up.
public class RigidbodyResetter : MonoBehaviour
{
    public const string ResetKey = "t";

    public Vector3 startPosition;
    public Vector3 startEuler;

    void Start()
    {
        SetUp();
    }

    void Update()
    {
        WatchKey();
    }

    public void SetUp()
    {
        Rigidbody body = rigidbody;
        startPosition = body.position;
        startEuler = body.rotation.eulerAngles;
    }

    public void ResetPose()
    {
        Rigidbody body = rigidbody;
        body.angularVelocity = Vector3.zero;
        body.velocity = Vector3.zero;
        body.position = startPosition;
        body.MoveRotation(Quaternion.Euler(startEuler));
    }

    public void WatchKey()
    {
        if (Input.GetKeyUp(ResetKey))
            ResetPose();
    }
}
