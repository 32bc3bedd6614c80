using System;
using System.Collections.Generic;
using NUnit.Framework;
using OrbelEngine;
using Object = OrbelEngine.Object;

namespace OrbelEngine.Tests
{
    [TestFixture]
    public class ClothTests
    {
        const int kCells = 8;
        const int kPoints = (kCells + 1) * (kCells + 1);
        readonly List<Object> m_Made = new List<Object>();

        // A 1 x 1 sheet in the x-y plane hanging from y = 0, facing +Z, with normals.
        Mesh Grid()
        {
            var vertices = new Vector3[kPoints];
            var normals = new Vector3[kPoints];
            var triangles = new List<int>();
            for (int row = 0; row <= kCells; ++row)
                for (int column = 0; column <= kCells; ++column)
                {
                    vertices[row * (kCells + 1) + column] = new Vector3((float)column / kCells - 0.5f, -(float)row / kCells, 0f);
                    normals[row * (kCells + 1) + column] = new Vector3(0f, 0f, 1f);
                }
            for (int row = 0; row < kCells; ++row)
                for (int column = 0; column < kCells; ++column)
                {
                    int a = row * (kCells + 1) + column, b = a + 1, c = a + kCells + 1, d = c + 1;
                    triangles.AddRange(new[] { a, c, b, b, c, d });
                }
            var mesh = new Mesh();
            mesh.vertices = vertices;
            mesh.normals = normals;
            mesh.triangles = triangles.ToArray();
            m_Made.Add(mesh);
            return mesh;
        }

        GameObject Make(string name)
        {
            var gameObject = new GameObject(name);
            m_Made.Add(gameObject);
            return gameObject;
        }

        InteractiveCloth MakeCloth()
        {
            var cloth = Make("Cloth").AddComponent<InteractiveCloth>();
            cloth.mesh = Grid();
            return cloth;
        }

        [TearDown]
        public void DestroyTheScene()
        {
            foreach (Object made in m_Made)
                if (made != null)
                    Object.DestroyImmediate(made);
            m_Made.Clear();
        }

        [Test]
        public void SettingsReadBackAndOutOfRangeValuesLogAndStoreTheReplacement()
        {
            InteractiveCloth cloth = MakeCloth();
            Assert.AreEqual(0f, cloth.bendingStiffness);
            Assert.AreEqual(1f, cloth.stretchingStiffness);
            Assert.AreEqual(0.2f, cloth.thickness, 1e-6f);
            Assert.IsTrue(cloth.useGravity);
            Assert.AreEqual(0.5f, cloth.friction);
            Assert.AreEqual(0.5f, cloth.attachmentTearFactor);
            Assert.AreEqual(0.2f, cloth.attachmentResponse, 1e-6f);

            NativeLog.BeginCapture();
            cloth.bendingStiffness = 1.5f;
            cloth.thickness = 0f;
            cloth.density = -3f;
            NativeLog.EndCapture();
            Assert.AreEqual(1f, cloth.bendingStiffness);
            Assert.AreEqual(0f, cloth.thickness);
            Assert.AreEqual(0f, cloth.density);
            Assert.AreEqual(3, NativeLog.ErrorCount());
            StringAssert.Contains("value must be smaller than or equal to 1", NativeLog.Error(0));
            StringAssert.Contains("value must be greater than 0", NativeLog.Error(1));
            StringAssert.Contains("value must be greater than 0", NativeLog.Error(2));

            cloth.externalAcceleration = new Vector3(1f, 2f, 3f);
            cloth.randomAcceleration = new Vector3(0f, 0.5f, 0f);
            cloth.selfCollision = true;
            cloth.pressure = 2f;
            cloth.collisionResponse = 0.3f;
            Assert.AreEqual(new Vector3(1f, 2f, 3f), cloth.externalAcceleration);
            Assert.AreEqual(new Vector3(0f, 0.5f, 0f), cloth.randomAcceleration);
            Assert.IsTrue(cloth.selfCollision);
            Assert.AreEqual(2f, cloth.pressure);
            Assert.AreEqual(0.3f, cloth.collisionResponse, 1e-6f);
            Assert.AreSame(cloth.mesh, cloth.mesh);
            Assert.IsFalse(cloth.isTeared);

            var renderer = cloth.gameObject.AddComponent<ClothRenderer>();
            Assert.IsTrue(renderer.pauseWhenNotVisible);
            renderer.pauseWhenNotVisible = false;
            Assert.IsFalse(renderer.pauseWhenNotVisible);
        }

        [Test]
        public void ATearableClothReturnsTwiceItsWeldedVerticesAndTearsUnderAStrongPull()
        {
            InteractiveCloth cloth = MakeCloth();
            Assert.AreEqual(kPoints, cloth.vertices.Length);
            Assert.AreEqual(kPoints, cloth.normals.Length);
            Assert.AreEqual(new Vector3(0f, 0f, 1f), cloth.normals[0]);
            cloth.tearFactor = 0.5f;
            Assert.AreEqual(2 * kPoints, cloth.vertices.Length);
            Assert.AreEqual(-0.5f, cloth.vertices[0].x, 1e-6f);

            // Pinned along its top row to a thin trigger, pulled hard at its bottom.
            var pin = Make("Pin").AddComponent<BoxCollider>();
            pin.size = new Vector3(2f, 0.05f, 0.2f);
            pin.isTrigger = true;
            cloth.thickness = 0.01f;
            cloth.AttachToCollider(pin);
            NativePhysics.Step(50);
            Assert.AreEqual(0f, cloth.vertices[0].y, 0.05f);
            Assert.Less(cloth.vertices[kPoints - 1].y, -0.8f);
            for (int i = 0; i < 10; ++i)
            {
                cloth.AddForceAtPosition(new Vector3(0f, -200f, 0f), new Vector3(0f, -1f, 0f), 0.6f);
                NativePhysics.Step(1);
            }
            Assert.IsTrue(cloth.isTeared);
            cloth.DetachFromCollider(pin);
            cloth.AttachToCollider(null, true, true);
            cloth.DetachFromCollider(null);
        }

        [Test]
        public void SkinnedCoefficientsMustMatchTheVerticesAndEnablingRunsTheSkinnedBehaviour()
        {
            GameObject character = Make("Character");
            var skin = character.AddComponent<SkinnedMeshRenderer>();
            NativePhysics.SetSkinnedMesh(skin, Grid());
            Assert.IsNotNull(skin);
            var cloth = character.AddComponent<SkinnedCloth>();
            Assert.AreEqual(kPoints, cloth.vertices.Length, "vertices");
            Assert.AreEqual(0.5f, cloth.worldVelocityScale);
            Assert.AreEqual(1f, cloth.worldAccelerationScale);
            ClothSkinningCoefficient[] coefficients = cloth.coefficients;
            Assert.AreEqual(kPoints, coefficients.Length);
            Assert.AreEqual(0.05f, coefficients[0].maxDistance, 1e-7f);
            Assert.AreEqual(0.5f, coefficients[0].collisionSphereRadius);

            NativeLog.BeginCapture();
            cloth.coefficients = new ClothSkinningCoefficient[kPoints - 1];
            cloth.coefficients = null;
            NativeLog.EndCapture();
            Assert.AreEqual(2, NativeLog.ErrorCount());
            StringAssert.Contains("Number of coefficients must match number of vertices!", NativeLog.Error(0));
            Assert.AreEqual(0.05f, cloth.coefficients[kPoints - 1].maxDistance, 1e-7f);

            for (int i = 0; i < coefficients.Length; ++i)
            {
                coefficients[i].maxDistance = 0.1f * i;
                coefficients[i].maxDistanceBias = 1f;
                coefficients[i].collisionSphereDistance = -i;
            }
            cloth.coefficients = coefficients;
            ClothSkinningCoefficient[] read = cloth.coefficients;
            Assert.AreEqual(0.1f * 7, read[7].maxDistance, 1e-5f);
            Assert.AreEqual(1f, read[7].maxDistanceBias);
            Assert.AreEqual(-7f, read[7].collisionSphereDistance);

            // Through the base class, enabling is the skinned cloth's own.
            Cloth asBase = cloth;
            asBase.enabled = false;
            Assert.IsFalse(cloth.enabled);
            cloth.SetEnabledFading(true);
            Assert.IsTrue(asBase.enabled);
            cloth.worldVelocityScale = 2f;
            Assert.AreEqual(2f, cloth.worldVelocityScale);
        }

        [Test]
        public void MembersOfADestroyedClothThrow()
        {
            InteractiveCloth cloth = MakeCloth();
            Object.DestroyImmediate(cloth);
            Assert.Throws<NullReferenceException>(() => { float unused = cloth.friction; });
            Assert.Throws<NullReferenceException>(() => { Vector3[] unused = cloth.vertices; });
            Assert.Throws<NullReferenceException>(() => cloth.AddForceAtPosition(Vector3.zero, Vector3.zero, 1f));
            Assert.Throws<NullReferenceException>(() => { cloth.bendingStiffness = 0.5f; });
        }
    }
}
