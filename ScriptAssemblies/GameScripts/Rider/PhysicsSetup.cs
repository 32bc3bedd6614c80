using System.Collections;
using OrbelEngine;

// Fixes a riding scene's global physics and puts the vehicle and its rider rig into their start
// set-up when the scene starts; the vehicle turns kinematic one frame later and stays so until
// the rider's launch releases it.
public class PhysicsSetup : MonoBehaviour
{
    [System.NonSerialized] public RiderRig rig;

    // The rig sets itself up on wake-up, before this start.
    void Start()
    {
        SetUpScene();
    }

    public void SetUpScene()
    {
        rig = GetComponent<RiderRig>();
        rig.RestoreRig();
        Physics.gravity = new Vector3(0f, -13f, 0f);
        Physics.bounceThreshold = 10f;
        Physics.solverIterationCount = 1;
        rigidbody.centerOfMass = Vector3.zero;
        StartCoroutine("FreezeVehicleNextFrame");
        rigidbody.inertiaTensorRotation = Quaternion.identity;
        rigidbody.inertiaTensor = new Vector3(1f, 1f, 1f);
    }

    IEnumerator FreezeVehicleNextFrame()
    {
        yield return null;
        rigidbody.isKinematic = true;
    }
}
