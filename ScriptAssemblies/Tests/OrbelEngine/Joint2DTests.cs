using System;
using NUnit.Framework;
using OrbelEngine;

namespace OrbelEngine.Tests
{
    // Edge and polygon colliders and the 2D joints through the script API.
    [TestFixture]
    public class Joint2DTests : MadeObjectsFixture
    {
        static MeshTestSupport.Logged Log(Action action) { return MeshTestSupport.Log(action); }

        [Test]
        public void EdgePointsCopyBothWaysAndTooFewAreRefusedWithTheMessage()
        {
            EdgeCollider2D edge = Make("Edge", Vector3.zero).AddComponent<EdgeCollider2D>();
            Assert.AreEqual(2, edge.pointCount);
            Assert.AreEqual(1, edge.edgeCount);
            edge.points = new Vector2[] { new Vector2(0f, 0f), new Vector2(1f, 0f), new Vector2(2f, 1f), new Vector2(3f, 1f), new Vector2(4f, 0f) };
            Assert.AreEqual(5, edge.pointCount);
            Assert.AreEqual(4, edge.edgeCount);
            Vector2[] copy = edge.points;
            copy[0] = new Vector2(9f, 9f);
            Assert.AreEqual(new Vector2(0f, 0f), edge.points[0]);

            MeshTestSupport.Logged logged = Log(() => edge.points = new Vector2[] { new Vector2(1f, 1f) });
            CollectionAssert.Contains(logged.errors, "Invalid points assigned to 2D edge collider.");
            Assert.AreEqual(5, edge.pointCount);
            edge.Reset();
            Assert.AreEqual(new Vector2(-0.5f, 0f), edge.points[0]);
            Assert.IsFalse(edge.OverlapPoint(Vector2.zero));
        }

        [Test]
        public void PolygonPathsByIndexWithTheirArgumentChecks()
        {
            PolygonCollider2D polygon = Make("Polygon", Vector3.zero).AddComponent<PolygonCollider2D>();
            Assert.AreEqual(1, polygon.pathCount);
            Assert.AreEqual(5, polygon.GetTotalPointCount());
            ArgumentException negative = Assert.Throws<ArgumentException>(() => polygon.GetPath(-1));
            Assert.AreEqual("Path -1 does not exist; negative path index is invalid.", negative.Message);
            ArgumentException beyond = Assert.Throws<ArgumentException>(() => polygon.GetPath(1));
            Assert.AreEqual("Path 1 does not exist.", beyond.Message);
            Assert.Throws<ArgumentException>(() => polygon.SetPath(-2, new Vector2[0]));

            Vector2[] outer = { new Vector2(-2f, -2f), new Vector2(2f, -2f), new Vector2(2f, 2f), new Vector2(-2f, 2f) };
            Vector2[] hole = { new Vector2(-1f, -1f), new Vector2(1f, -1f), new Vector2(1f, 1f), new Vector2(-1f, 1f) };
            polygon.pathCount = 2;
            polygon.SetPath(0, outer);
            polygon.SetPath(1, hole);
            Assert.AreEqual(8, polygon.GetTotalPointCount());
            Assert.AreEqual(hole[2], polygon.GetPath(1)[2]);
            Assert.IsTrue(polygon.OverlapPoint(new Vector2(1.5f, 0f)));
            Assert.IsFalse(polygon.OverlapPoint(Vector2.zero));
            Assert.Greater(polygon.shapeCount, 1);
            MeshTestSupport.Logged logged = Log(() => polygon.SetPath(2, hole));
            CollectionAssert.Contains(logged.errors, "Failed setting path. Index is out of bounds.");

            polygon.pathCount = 0;
            Assert.AreEqual(0, polygon.points.Length);
            Assert.AreEqual(0, polygon.shapeCount);
            polygon.SetPath(0, outer);
            Assert.AreEqual(1, polygon.pathCount);
            polygon.points = hole;
            Assert.AreEqual(1, polygon.pathCount);
            Assert.AreEqual(1, polygon.shapeCount);
        }

        [Test]
        public void PrimitivesTakeDefaultScaleAndOffsetAndRefuseBadArguments()
        {
            PolygonCollider2D polygon = Make("Polygon", Vector3.zero).AddComponent<PolygonCollider2D>();
            polygon.CreatePrimitive(3);
            Vector2[] points = polygon.points;
            Assert.AreEqual(3, points.Length);
            Assert.AreEqual(0f, points[0].x, 1e-5f);
            Assert.AreEqual(1f, points[0].y, 1e-5f);
            Assert.AreEqual(0.8660254f, points[1].x, 1e-5f);
            polygon.CreatePrimitive(4, new Vector2(2f, 3f));
            Assert.AreEqual(3f, polygon.points[0].y, 1e-5f);
            polygon.CreatePrimitive(4, new Vector2(1f, 1f), new Vector2(5f, 0f));
            Assert.AreEqual(5f, polygon.points[0].x, 1e-5f);

            MeshTestSupport.Logged sides = Log(() => polygon.CreatePrimitive(2));
            CollectionAssert.Contains(sides.errors, "Cannot create a 2D polygon primitive collider with less than two sides.");
            MeshTestSupport.Logged scale = Log(() => polygon.CreatePrimitive(3, new Vector2(1f, 0f)));
            CollectionAssert.Contains(scale.errors, "Cannot create a 2D polygon primitive collider with an axis scale less than or equal to zero.");
            Assert.AreEqual(4, polygon.points.Length);
            Assert.AreEqual(5f, polygon.points[0].x, 1e-5f);
        }

        [Test]
        public void JointMotorIsACopyUntilAssignedBack()
        {
            GameObject a = Make("A", Vector3.zero);
            a.AddComponent<Rigidbody2D>();
            HingeJoint2D hinge = a.AddComponent<HingeJoint2D>();
            Assert.AreEqual(10000f, hinge.motor.maximumMotorForce);
            Assert.AreEqual(359f, hinge.limits.upperAngle);
            JointMotor2D motor = hinge.motor;
            motor.motorSpeed = 57.29578f;
            motor.maximumMotorForce = 20f;
            Assert.AreEqual(0f, hinge.motor.motorSpeed);
            Assert.IsFalse(hinge.useMotor);
            hinge.motor = motor;
            Assert.AreEqual(57.29578f, hinge.motor.motorSpeed);
            Assert.AreEqual(20f, hinge.motor.maximumMotorForce);
            Assert.IsTrue(hinge.useMotor);

            JointAngleLimit2D limits = new JointAngleLimit2D();
            limits.lowerAngle = 30f;
            limits.upperAngle = -30f;
            hinge.limits = limits;
            Assert.AreEqual(30f, hinge.limits.lowerAngle);
            Assert.IsTrue(hinge.useLimits);
            Assert.AreEqual(JointLimitState2D.Inactive, hinge.limitState);
            Assert.AreEqual(Vector2.zero, hinge.GetReactionForce(0f));
            Assert.AreEqual(0f, hinge.GetMotorTorque(0f));
        }

        [Test]
        public void JointsConnectBodiesAndForgetDestroyedOnes()
        {
            GameObject a = Make("A", Vector3.zero);
            a.AddComponent<Rigidbody2D>();
            GameObject b = Make("B", new Vector3(2f, 0f, 0f));
            Rigidbody2D bodyB = b.AddComponent<Rigidbody2D>();
            DistanceJoint2D distance = a.AddComponent<DistanceJoint2D>();
            distance.connectedBody = bodyB;
            Assert.AreSame(bodyB, distance.connectedBody);
            distance.distance = 0f;
            Assert.AreEqual(0.005f, distance.distance);
            distance.maxDistanceOnly = true;
            Assert.IsTrue(distance.maxDistanceOnly);
            distance.anchor = new Vector2(1f, 2f);
            Assert.AreEqual(new Vector2(1f, 2f), distance.anchor);
            distance.collideConnected = true;
            Assert.IsTrue(distance.collideConnected);

            SpringJoint2D spring = a.AddComponent<SpringJoint2D>();
            spring.dampingRatio = 1.5f;
            spring.frequency = -1f;
            Assert.AreEqual(1f, spring.dampingRatio);
            Assert.AreEqual(0f, spring.frequency);

            SliderJoint2D slider = a.AddComponent<SliderJoint2D>();
            JointTranslationLimits2D translation = new JointTranslationLimits2D();
            translation.lowerTranslation = 5f;
            translation.upperTranslation = 2f;
            slider.limits = translation;
            Assert.AreEqual(5f, slider.limits.upperTranslation);
            slider.angle = 90f;
            Assert.AreEqual(90f, slider.angle);
            Assert.AreEqual(0f, slider.GetMotorForce(0f));

            WheelJoint2D wheel = a.AddComponent<WheelJoint2D>();
            Assert.AreEqual(90f, wheel.suspension.angle);
            JointSuspension2D suspension = wheel.suspension;
            suspension.dampingRatio = 3f;
            wheel.suspension = suspension;
            Assert.AreEqual(3f, wheel.suspension.dampingRatio);
            Assert.AreEqual(0f, wheel.jointSpeed);

            Object.DestroyImmediate(b);
            Assert.IsNull(distance.connectedBody);
        }
    }
}
