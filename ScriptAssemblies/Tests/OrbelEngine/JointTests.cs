using System;
using System.Collections.Generic;
using NUnit.Framework;
using OrbelEngine;
using Object = OrbelEngine.Object;

namespace OrbelEngine.Tests
{
    [TestFixture]
    public class JointTests
    {
        readonly List<GameObject> m_Made = new List<GameObject>();

        Rigidbody MakeBody(string name, Vector3 position)
        {
            GameObject gameObject = new GameObject(name);
            gameObject.transform.position = position;
            m_Made.Add(gameObject);
            return gameObject.AddComponent<Rigidbody>();
        }

        [TearDown]
        public void DestroyTheScene()
        {
            foreach (GameObject gameObject in m_Made)
                Object.DestroyImmediate(gameObject);
            m_Made.Clear();
        }

        [Test]
        public void AJointConnectsToABodyOrTheWorldAndKeepsItsFrames()
        {
            Rigidbody a = MakeBody("A", new Vector3(0f, 0f, 0f));
            Rigidbody b = MakeBody("B", new Vector3(2f, 0f, 0f));
            FixedJoint joint = a.gameObject.AddComponent<FixedJoint>();
            Assert.AreEqual(float.PositiveInfinity, joint.breakForce);
            Assert.AreEqual(float.PositiveInfinity, joint.breakTorque);
            Assert.IsNull(joint.connectedBody);
            Assert.AreEqual(new Vector3(1f, 0f, 0f), joint.axis);
            Assert.IsTrue(joint.autoConfigureConnectedAnchor);

            joint.anchor = new Vector3(0f, 1f, 0f);
            joint.connectedBody = b;
            Assert.AreEqual(b, joint.connectedBody);
            // The anchor's world point seen from B.
            Assert.AreEqual(-2f, joint.connectedAnchor.x, 1e-5f);
            Assert.AreEqual(1f, joint.connectedAnchor.y, 1e-5f);
            joint.connectedBody = null;
            Assert.IsNull(joint.connectedBody);
            joint.breakForce = 12f;
            joint.enableCollision = true;
            Assert.AreEqual(12f, joint.breakForce);
            Assert.IsTrue(joint.enableCollision);

            Object.DestroyImmediate(joint);
            Assert.Throws<NullReferenceException>(() => { float unused = joint.breakForce; });
        }

        [Test]
        public void HingeValuesTravelWholeAndOnlyWhenAssignedBack()
        {
            HingeJoint hinge = MakeBody("Door", Vector3.zero).gameObject.AddComponent<HingeJoint>();
            JointLimits limits = new JointLimits();
            limits.min = -30f;
            limits.max = 60f;
            limits.minBounce = 0.25f;
            hinge.limits = limits;
            Assert.AreEqual(-30f, hinge.limits.min);
            Assert.AreEqual(60f, hinge.limits.max);
            Assert.AreEqual(0.25f, hinge.limits.minBounce);

            JointMotor motor = new JointMotor();
            motor.freeSpin = true;
            motor.targetVelocity = 45f;
            motor.force = 10f;
            hinge.motor = motor;
            Assert.IsTrue(hinge.motor.freeSpin);
            Assert.AreEqual(45f, hinge.motor.targetVelocity);

            JointSpring spring = hinge.spring;
            spring.spring = 7f;
            Assert.AreEqual(0f, hinge.spring.spring, "not assigned back yet");
            hinge.spring = spring;
            Assert.AreEqual(7f, hinge.spring.spring);

            hinge.useMotor = true;
            hinge.useLimits = true;
            Assert.IsTrue(hinge.useMotor);
            Assert.IsTrue(hinge.useLimits);
            Assert.IsFalse(hinge.useSpring);
            Assert.AreEqual(0f, hinge.angle);
            Assert.AreEqual(0f, hinge.velocity);
        }

        [Test]
        public void ANewSpringJointHasItsDefaults()
        {
            SpringJoint spring = MakeBody("Bob", Vector3.zero).gameObject.AddComponent<SpringJoint>();
            Assert.AreEqual(2f, spring.spring);
            Assert.AreEqual(0.2f, spring.damper, 1e-6f);
            Assert.AreEqual(0f, spring.minDistance);
            Assert.AreEqual(0.5f, spring.maxDistance);
            spring.maxDistance = 3f;
            Assert.AreEqual(3f, spring.maxDistance);
        }
    
        [Test]
        public void ACharacterJointStartsWithItsLimitsAndDrive()
        {
            CharacterJoint joint = MakeBody("Arm", Vector3.zero).gameObject.AddComponent<CharacterJoint>();
            Assert.AreEqual(-20f, joint.lowTwistLimit.limit);
            Assert.AreEqual(70f, joint.highTwistLimit.limit);
            Assert.AreEqual(40f, joint.swing1Limit.limit);
            Assert.AreEqual(0f, joint.swing2Limit.limit);
            Assert.AreEqual(new Vector3(0f, 1f, 0f), joint.swingAxis);
            Assert.AreEqual(50f, joint.rotationDrive.positionSpring);
            Assert.AreEqual(20f, joint.rotationDrive.maximumForce);
            Assert.AreEqual(JointDriveMode.None, joint.rotationDrive.mode);

            SoftJointLimit limit = joint.swing1Limit;
            limit.limit = 25f;
            limit.bounce = 0.5f;
            joint.swing1Limit = limit;
            Assert.AreEqual(25f, joint.swing1Limit.limit);
            Assert.AreEqual(0.5f, joint.swing1Limit.bounciness);
        }

        [Test]
        public void AConfigurableJointStartsFreeAndKeepsWhatIsAssigned()
        {
            ConfigurableJoint joint = MakeBody("Free", Vector3.zero).gameObject.AddComponent<ConfigurableJoint>();
            Assert.AreEqual(ConfigurableJointMotion.Free, joint.xMotion);
            Assert.AreEqual(ConfigurableJointMotion.Free, joint.angularZMotion);
            Assert.AreEqual(JointDriveMode.None, joint.slerpDrive.mode);
            Assert.AreEqual(3.4028235e38f, joint.xDrive.maximumForce);
            Assert.AreEqual(new Vector3(0f, 1f, 0f), joint.secondaryAxis);
            Assert.AreEqual(RotationDriveMode.XYAndZ, joint.rotationDriveMode);
            Assert.AreEqual(0.1f, joint.projectionDistance, 1e-6f);
            Assert.AreEqual(5f, joint.projectionAngle);
            Assert.IsFalse(joint.swapBodies);

            joint.angularXMotion = ConfigurableJointMotion.Limited;
            SoftJointLimit low = new SoftJointLimit();
            low.limit = -30f;
            low.bounciness = 0.5f;
            joint.lowAngularXLimit = low;
            JointDrive drive = new JointDrive();
            drive.mode = JointDriveMode.Position;
            drive.positionSpring = 10f;
            drive.maximumForce = 4f;
            joint.zDrive = drive;
            joint.targetRotation = new Quaternion(0f, 0f, 0f, 2f);
            joint.targetPosition = new Vector3(1f, 2f, 3f);
            joint.swapBodies = true;
            joint.configuredInWorldSpace = true;
            joint.rotationDriveMode = RotationDriveMode.Slerp;

            Assert.AreEqual(ConfigurableJointMotion.Limited, joint.angularXMotion);
            Assert.AreEqual(-30f, joint.lowAngularXLimit.limit);
            Assert.AreEqual(0.5f, joint.lowAngularXLimit.bounce);
            Assert.AreEqual(JointDriveMode.Position, joint.zDrive.mode);
            Assert.AreEqual(4f, joint.zDrive.maximumForce);
            Assert.AreEqual(2f, joint.targetRotation.w, "kept as set, not normalised");
            Assert.AreEqual(new Vector3(1f, 2f, 3f), joint.targetPosition);
            Assert.IsTrue(joint.swapBodies);
            Assert.IsTrue(joint.configuredInWorldSpace);
            Assert.AreEqual(RotationDriveMode.Slerp, joint.rotationDriveMode);

            Object.DestroyImmediate(joint);
            Assert.Throws<NullReferenceException>(() => { float unused = joint.projectionAngle; });
        }
}
}
