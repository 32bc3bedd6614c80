using System;
using NUnit.Framework;
using OrbelEngine;
using Object = OrbelEngine.Object;

namespace OrbelEngine.Tests
{
    // The typed getters of components and game objects: the first component of their class, of a
    // derived class too except for cameras and lights, null when there is none.
    [TestFixture]
    public class TypedComponentGetterTests
    {
        static readonly Func<Component, Component>[] kOnComponent =
        {
            c => c.rigidbody, c => c.camera, c => c.light, c => c.constantForce, c => c.renderer, c => c.collider, c => c.hingeJoint,
        };
        static readonly Func<GameObject, Component>[] kOnGameObject =
        {
            g => g.rigidbody, g => g.camera, g => g.light, g => g.constantForce, g => g.renderer, g => g.collider, g => g.hingeJoint,
        };
        static readonly string[] kNames = { "rigidbody", "camera", "light", "constantForce", "renderer", "collider", "hingeJoint" };

        [Test]
        public void EachGetterFindsItsClassAndNothingElse()
        {
            GameObject bare = new GameObject("Bare");
            GameObject full = new GameObject("Full");
            try
            {
                var expected = new Component[]
                {
                    full.AddComponent<Rigidbody>(), full.AddComponent<Camera>(), full.AddComponent<Light>(),
                    full.AddComponent<ConstantForce>(), full.AddComponent<MeshRenderer>(), full.AddComponent<BoxCollider>(),
                    full.AddComponent<HingeJoint>(),
                };
                full.AddComponent<SphereCollider>();
                for (int i = 0; i < kNames.Length; ++i)
                {
                    Assert.AreSame(expected[i], kOnComponent[i](full.transform), kNames[i] + " of a component");
                    Assert.AreSame(expected[i], kOnGameObject[i](full), kNames[i] + " of a game object");
                    Assert.IsNull(kOnComponent[i](bare.transform), kNames[i] + ": none");
                    Assert.IsNull(kOnGameObject[i](bare), kNames[i] + ": none");
                }
                Assert.IsInstanceOf<MeshRenderer>(full.renderer, "a derived renderer");
                Assert.IsInstanceOf<BoxCollider>(full.collider, "the first of two derived colliders");
                Object.DestroyImmediate(full.GetComponent<BoxCollider>());
                Assert.IsInstanceOf<SphereCollider>(full.transform.collider);
            }
            finally
            {
                Object.DestroyImmediate(bare);
                Object.DestroyImmediate(full);
            }
        }

        [Test]
        public void AGetterOnAComponentWhoseObjectIsGoneRaises()
        {
            GameObject holder = new GameObject("Gone");
            Transform t = holder.transform;
            Object.DestroyImmediate(holder);
            Assert.Throws<NullReferenceException>(() => { Component unused = t.camera; });
        }
    }
}
