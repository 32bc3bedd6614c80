using System;
using System.Collections.Generic;
using NUnit.Framework;
using OrbelEngine;
using Object = OrbelEngine.Object;

namespace OrbelEngine.Tests
{
    // Keeps the hits its controller reports.
    public class ControllerHitLog : MonoBehaviour
    {
        public List<ControllerColliderHit> hits = new List<ControllerColliderHit>();

        void OnControllerColliderHit(ControllerColliderHit hit)
        {
            hits.Add(hit);
        }
    }

    [TestFixture]
    public class WheelAndControllerTests
    {
        readonly List<GameObject> m_Made = new List<GameObject>();

        GameObject Make(string name, Vector3 position)
        {
            GameObject gameObject = new GameObject(name);
            gameObject.transform.position = position;
            m_Made.Add(gameObject);
            return gameObject;
        }

        [TearDown]
        public void DestroyTheScene()
        {
            foreach (GameObject gameObject in m_Made)
                Object.DestroyImmediate(gameObject);
            m_Made.Clear();
        }

        static void AssertCurve(WheelFrictionCurve curve, float extremumSlip, float extremumValue, float asymptoteSlip,
                                float asymptoteValue, float stiffness)
        {
            Assert.AreEqual(extremumSlip, curve.extremumSlip);
            Assert.AreEqual(extremumValue, curve.extremumValue);
            Assert.AreEqual(asymptoteSlip, curve.asymptoteSlip);
            Assert.AreEqual(asymptoteValue, curve.asymptoteValue);
            Assert.AreEqual(stiffness, curve.stiffnessFactor);
        }

        [Test]
        public void AWheelOnABodysChildTakesItsDefaultsAndKeepsItsLiveValuesWhileItExists()
        {
            Rigidbody car = Make("Car", new Vector3(0f, 10f, 0f)).AddComponent<Rigidbody>();
            GameObject axle = Make("Axle", new Vector3(0f, 10f, 0f));
            axle.transform.parent = car.transform;
            WheelCollider wheel = axle.AddComponent<WheelCollider>();
            Assert.AreEqual(1f, wheel.radius);
            Assert.AreEqual(0.1f, wheel.suspensionDistance, 1e-6f);
            AssertCurve(wheel.forwardFriction, 1f, 20000f, 2f, 10000f, 1f);
            AssertCurve(wheel.sidewaysFriction, 1f, 20000f, 2f, 10000f, 1f);
            Assert.AreEqual(car, wheel.attachedRigidbody);

            JointSpring spring = new JointSpring();
            spring.spring = 3000f;
            spring.damper = 40f;
            spring.targetPosition = 0.5f;
            wheel.suspensionSpring = spring;
            Assert.AreEqual(40f, wheel.suspensionSpring.damper);
            WheelFrictionCurve curve = wheel.sidewaysFriction;
            curve.stiffnessFactor = 0.5f;
            wheel.sidewaysFriction = curve;
            Assert.AreEqual(0.5f, wheel.sidewaysFriction.stiffnessFactor);

            wheel.steerAngle = 30f;
            Assert.AreEqual(30f, wheel.steerAngle, 1e-4f);
            wheel.enabled = false;
            Assert.AreEqual(0f, wheel.steerAngle);
            wheel.enabled = true;

            // Up in the air nothing is touched, and the caller's record is left as it was.
            WheelGroundHit hit = new WheelGroundHit();
            hit.force = 7f;
            Assert.IsFalse(wheel.isGrounded);
            Assert.IsFalse(wheel.GetGroundHit(out hit));
            Assert.AreEqual(7f, hit.force);
            Assert.AreEqual(0f, wheel.rpm);

            Object.DestroyImmediate(wheel);
            NullReferenceException e = Assert.Throws<NullReferenceException>(() => { float r = wheel.radius; });
            Assert.AreEqual("", e.Message);
            Assert.Throws<NullReferenceException>(() => wheel.motorTorque = 1f);
        }

        [Test]
        public void AWheelStandingOnABoxReportsItAsTheGround()
        {
            BoxCollider ground = Make("Ground", new Vector3(0f, -0.5f, 0f)).AddComponent<BoxCollider>();
            ground.size = new Vector3(20f, 1f, 20f);
            Rigidbody car = Make("Car", new Vector3(0f, 0.95f, 0f)).AddComponent<Rigidbody>();
            car.mass = 10f;
            car.gameObject.AddComponent<WheelCollider>().radius = 0.5f;
            WheelCollider wheel = car.GetComponent<WheelCollider>();
            wheel.suspensionDistance = 0.5f;
            JointSpring spring = new JointSpring();
            spring.spring = 1000f;
            spring.damper = 100f;
            wheel.suspensionSpring = spring;
            NativePhysics.Step(1);
            WheelGroundHit hit;
            Assert.IsTrue(wheel.GetGroundHit(out hit));
            Assert.AreEqual(ground, hit.collider);
            MathAssert.AreClose(Vector3.up, hit.normal, 1e-4f, "normal");
            Assert.AreEqual(0f, hit.point.y, 1e-3f);
            Assert.Greater(hit.force, 0f);
        }

        [Test]
        public void AControllerAddedByScriptIsNeverATriggerAndMovesOnlyWhileEnabled()
        {
            BoxCollider floor = Make("Floor", new Vector3(0f, -0.5f, 0f)).AddComponent<BoxCollider>();
            floor.size = new Vector3(20f, 1f, 20f);
            CharacterController controller = Make("Walker", new Vector3(0f, 2f, 0f)).AddComponent<CharacterController>();
            ControllerHitLog log = controller.gameObject.AddComponent<ControllerHitLog>();
            Assert.AreEqual(0.5f, controller.radius);
            Assert.AreEqual(2f, controller.height);

            NativeLog.BeginCapture();
            try
            {
                controller.isTrigger = true;
            }
            finally
            {
                NativeLog.EndCapture();
            }
            Assert.AreEqual(1, NativeLog.ErrorCount());
            Assert.AreEqual("A Character Controller cannot be a trigger.", NativeLog.Error(0));
            Assert.IsFalse(controller.isTrigger);

            CollisionFlags flags = controller.Move(new Vector3(0f, -2f, 0f));
            Assert.AreEqual(CollisionFlags.Below, flags);
            Assert.IsTrue(controller.isGrounded);
            Assert.AreEqual(1f + 0.08f, controller.transform.position.y, 0.01f);
            Assert.AreEqual(1, log.hits.Count);
            ControllerColliderHit hit = log.hits[0];
            Assert.AreEqual(controller, hit.controller);
            Assert.AreEqual(floor, hit.collider);
            Assert.AreEqual(floor.gameObject, hit.gameObject);
            Assert.IsNull(hit.rigidbody);
            MathAssert.AreClose(Vector3.up, hit.normal, 1e-3f, "normal");
            MathAssert.AreClose(new Vector3(0f, -1f, 0f), hit.moveDirection, 1e-5f, "direction");
            Assert.AreEqual(2f - 1f - 0.08f, hit.moveLength, 0.01f);

            controller.enabled = false;
            Assert.AreEqual(CollisionFlags.None, controller.Move(new Vector3(1f, 0f, 0f)));
            Assert.AreEqual(0f, controller.transform.position.x);
        }
    }
}
