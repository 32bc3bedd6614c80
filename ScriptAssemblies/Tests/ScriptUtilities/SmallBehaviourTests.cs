using NUnit.Framework;
using OrbelEngine;
using OrbelEngine.Tests;

namespace ScriptUtilities.Tests
{
    [TestFixture]
    public class SmallBehaviourTests : UtilitiesScene
    {
        [TestCase(-400f, -20f)]
        [TestCase(370f, 10f)]
        [TestCase(-40f, -20f)]
        [TestCase(50f, 50f)]
        [TestCase(100f, 80f)]
        [TestCase(-360f, -20f)]
        public void ClampAngleWrapsOnceThenClamps(float angle, float clamped)
        {
            Assert.AreEqual(clamped, OrbitAroundTarget.ClampAngle(angle, -20, 80), 1e-5f);
        }

        [TestCase(true)]
        [TestCase(false)]
        public void ASelfDestroyedObjectLeavesItsChildrenWhenAsked(bool detach)
        {
            GameObject parent = Make("Parent");
            Transform child = Make("Child").transform;
            child.parent = parent.transform;
            TimedSelfDestroy destroy = parent.AddComponent<TimedSelfDestroy>();
            destroy.lifetime = 0.1f;
            destroy.detachChildren = detach;
            Frames(3);
            Assert.IsTrue(parent != null, "still alive before its lifetime");
            Frames(6);
            Assert.IsTrue(parent == null, "destroyed after its lifetime");
            Assert.AreEqual(detach, child != null);
            if (detach)
                Assert.IsNull(child.parent, "at the top level");
        }

        [Test]
        public void AnOrbitFollowsItsTargetAtItsDistance()
        {
            Transform target = Make("Target").transform;
            target.position = new Vector3(1, 2, 3);
            GameObject camera = Make("Orbit");
            camera.transform.eulerAngles = new Vector3(30, 90, 0);
            OrbitAroundTarget orbit = camera.AddComponent<OrbitAroundTarget>();
            orbit.target = target;
            Frames(1);
            Assert.AreEqual(90f, orbit.yaw, 1e-3f);
            Assert.AreEqual(30f, orbit.pitch, 1e-3f);
            // Yaw 90, pitch 30: back along -z turned to -x and lifted, 10 from the target.
            Close(new Vector3(1 - 10 * Mathf.Cos(30 * 0.01745329f), 2 + 10 * Mathf.Sin(30 * 0.01745329f), 3),
                  camera.transform.position, 1e-3f, "orbit position");
        }

        [Test]
        public void FollowAndFaceTurnTowardsTheTarget()
        {
            Transform target = Make("Target").transform;
            target.position = new Vector3(0, 0, 10);
            FollowBehindTarget follow = Make("Follow").AddComponent<FollowBehindTarget>();
            follow.target = target;
            SmoothFaceTarget face = Make("Face").AddComponent<SmoothFaceTarget>();
            face.target = target;
            face.smoothTurn = false;
            Frames(1);
            // A target facing +z: 10 behind it on z, the height 5 x 2 x 0.02 of the way to 5.
            Close(new Vector3(0, 0.2f, 0), follow.transform.position, 1e-4f, "follow position");
            Close(new Vector3(0, 0, 1), face.transform.forward, 1e-5f, "facing the target");
        }

        // A camera at z -10 looking along +z with the dragger on it; a box 10 along the ray under
        // the mouse, whose button goes down at frame 1 and up at frame 6.
        MouseDragBody DragScene(out Rigidbody body, bool kinematic, bool withBody)
        {
            NativeCameras.SetWindowSize(960, 640);
            GameObject eye = Make("Eye");
            eye.transform.position = new Vector3(0, 0, -10);
            Camera camera = eye.AddComponent<Camera>();
            GameObject box = Make("Box");
            box.transform.position = camera.ScreenPointToRay(Input.mousePosition).GetPoint(10);
            box.AddComponent<BoxCollider>();
            body = null;
            if (withBody)
            {
                body = box.AddComponent<Rigidbody>();
                body.useGravity = false;
                body.isKinematic = kinematic;
                body.drag = 0.25f;
                body.angularDrag = 0.5f;
            }
            MouseDragBody drag = eye.AddComponent<MouseDragBody>();
            Assert.AreEqual("", NativeInput.Play("frame 1 key down mouse 0\nframe 6 key up mouse 0\n"));
            return drag;
        }

        [TearDown]
        public void WindowBack()
        {
            NativeCameras.SetWindowSize(-1, -1);
        }

        [Test]
        public void ADragHoldsTheBodyAndRestoresItsDrags()
        {
            Rigidbody body;
            MouseDragBody drag = DragScene(out body, false, true);
            Frames(3);
            Assert.IsNotNull(drag.dragJoint, "the click made the dragger");
            Keep(drag.dragJoint.gameObject);
            Assert.AreSame(body, drag.dragJoint.connectedBody);
            Assert.IsTrue(drag.dragJoint.GetComponent<Rigidbody>().isKinematic);
            Assert.AreEqual(10f, body.drag);
            Assert.AreEqual(5f, body.angularDrag);
            Assert.AreEqual(50f, drag.dragJoint.spring);
            Frames(6);
            Assert.AreEqual(0.25f, body.drag, "restored on release");
            Assert.AreEqual(0.5f, body.angularDrag);
            Assert.IsNull(drag.dragJoint.connectedBody);
        }

        [Test]
        public void ABodyDestroyedDuringTheDragIsLeftAlone()
        {
            Rigidbody body;
            MouseDragBody drag = DragScene(out body, false, true);
            Frames(3);
            Keep(drag.dragJoint.gameObject);
            Object.Destroy(body.gameObject);
            Frames(6);
            Assert.IsTrue(drag.dragJoint.connectedBody == null);
        }

        [TestCase(true, true)]
        [TestCase(false, false)]
        public void NoDragWithoutAMovableBody(bool kinematic, bool withBody)
        {
            Rigidbody body;
            MouseDragBody drag = DragScene(out body, kinematic, withBody);
            Frames(4);
            Assert.IsNull(drag.dragJoint);
        }

        // The centre of mass is turned by the hit body's transform, not the dragger's.
        [Test]
        public void TheCentreOfMassAnchorTurnsWithTheBody()
        {
            MouseDragBody drag = Make("Dragger").AddComponent<MouseDragBody>();
            drag.dragJoint = Make("Joint").AddComponent<SpringJoint>();
            drag.dragJoint.transform.position = new Vector3(0, 1, 0);
            GameObject box = Make("Box");
            box.transform.position = new Vector3(2, 0, 0);
            box.transform.eulerAngles = new Vector3(0, 90, 0);
            Rigidbody body = box.AddComponent<Rigidbody>();
            body.centerOfMass = new Vector3(1, 0, 0);
            // Local +x of a body turned 90 degrees about y is world -z: (2, 0, -1), 1 below the joint.
            Close(new Vector3(2, -1, -1), drag.AnchorAtCentreOfMass(body), 1e-5f, "anchor");
        }
    }
}
