using System;
using NUnit.Framework;
using OrbelEngine;

namespace OrbelEngine.Tests
{
    [TestFixture]
    public class TransformTests
    {
        static Transform New(string name, Transform parent = null)
        {
            return NativeScene.NewTransform(name, parent);
        }

        static void AreSameRotation(Quaternion expected, Quaternion actual, string what)
        {
            Assert.AreEqual(1f, Mathf.Abs(Quaternion.Dot(expected, actual)), 1e-5f, what);
        }

        [Test]
        public void LocalAndWorldMovesFollowTheRotation()
        {
            Transform t = New("mover");
            t.localEulerAngles = new Vector3(0f, 90f, 0f);
            t.Translate(new Vector3(1f, 0f, 0f));
            MathAssert.AreClose(new Vector3(0f, 0f, -1f), t.position, 1e-5f, "local");
            t.Translate(new Vector3(1f, 0f, 0f), Space.World);
            MathAssert.AreClose(new Vector3(1f, 0f, -1f), t.position, 1e-5f, "world");
            t.Translate(0f, 0f, 1f, (Transform)null);
            MathAssert.AreClose(new Vector3(1f, 0f, 0f), t.position, 1e-5f, "null relative transform is world space");
        }

        [Test]
        public void ChildPlacementComposesWithTheParent()
        {
            Transform parent = New("parent");
            parent.position = new Vector3(0f, 2f, 0f);
            parent.rotation = Quaternion.Euler(0f, 90f, 0f);
            parent.localScale = new Vector3(2f, 2f, 2f);
            Transform child = New("child", parent);
            child.localPosition = new Vector3(0f, 0f, 1f);
            MathAssert.AreClose(new Vector3(2f, 2f, 0f), child.position, 1e-5f, "scaled, turned and moved");
            // Parented after it was made: it kept its world scale.
            MathAssert.AreClose(new Vector3(1f, 1f, 1f), child.lossyScale, 1e-5f, "lossy scale");
            MathAssert.AreClose(new Vector3(0.5f, 0.5f, 0.5f), child.localScale, 1e-5f, "local scale");
            MathAssert.AreClose(child.position, parent.TransformPoint(child.localPosition), 1e-5f, "TransformPoint");
            MathAssert.AreClose(child.localPosition, parent.InverseTransformPoint(child.position), 1e-5f, "InverseTransformPoint");
            MathAssert.AreClose(new Vector3(0f, 0f, 1f), child.forward, 1e-5f, "and its world rotation");

            child.rotation = Quaternion.Euler(0f, 30f, 0f);
            AreSameRotation(Quaternion.Euler(0f, -60f, 0f), child.localRotation, "world rotation made relative");
            Matrix4x4 toWorld = child.localToWorldMatrix, toLocal = child.worldToLocalMatrix;
            MathAssert.AreClose(child.position, new Vector3(toWorld.m03, toWorld.m13, toWorld.m23), 1e-5f, "matrix origin");
            Vector3 p = child.position;
            Vector3 back = new Vector3(toLocal.m00 * p.x + toLocal.m01 * p.y + toLocal.m02 * p.z + toLocal.m03,
                                       toLocal.m10 * p.x + toLocal.m11 * p.y + toLocal.m12 * p.z + toLocal.m13,
                                       toLocal.m20 * p.x + toLocal.m21 * p.y + toLocal.m22 * p.z + toLocal.m23);
            MathAssert.AreClose(Vector3.zero, back, 1e-5f, "inverse matrix");
        }

        [Test]
        public void ReparentingKeepsTheWorldPosition()
        {
            Transform parent = New("parent");
            parent.position = new Vector3(5f, 0f, 0f);
            parent.eulerAngles = new Vector3(0f, 180f, 0f);
            Transform child = New("child");
            child.position = new Vector3(1f, 1f, 1f);
            child.parent = parent;
            Assert.AreSame(parent, child.parent);
            MathAssert.AreClose(new Vector3(1f, 1f, 1f), child.position, 1e-5f, "world position stays");
            MathAssert.AreClose(new Vector3(4f, 1f, -1f), child.localPosition, 1e-5f, "local position in the parent");
            Assert.AreSame(parent, child.root);
            Assert.IsTrue(child.IsChildOf(parent));

            child.parent = null;
            Assert.IsNull(child.parent);
            MathAssert.AreClose(new Vector3(1f, 1f, 1f), child.localPosition, 1e-5f, "back at the root");
        }

        [Test]
        public void RotationsInBothSpaces()
        {
            Transform t = New("t");
            t.Rotate(0f, 90f, 0f);
            MathAssert.AreClose(new Vector3(1f, 0f, 0f), t.forward, 1e-5f, "yaw");
            t.Rotate(new Vector3(1f, 0f, 0f), 90f, Space.World);
            MathAssert.AreClose(new Vector3(1f, 0f, 0f), t.forward, 1e-5f, "about the world x axis the forward stays");
            MathAssert.AreClose(new Vector3(0f, 0f, 1f), t.up, 1e-5f, "and up turns to +z");

            Transform orbiter = New("orbiter");
            orbiter.position = new Vector3(2f, 0f, 0f);
            orbiter.RotateAround(Vector3.zero, Vector3.up, 180f);
            MathAssert.AreClose(new Vector3(-2f, 0f, 0f), orbiter.position, 1e-5f, "orbit");
            orbiter.RotateAround(Vector3.up, 3.14159274f);
            MathAssert.AreClose(new Vector3(0f, 0f, 1f), orbiter.forward, 1e-5f, "radians: another half turn");
        }

        [Test]
        public void LookAtTargetsAndSkipsADestroyedOne()
        {
            Transform t = New("looker");
            Transform target = New("target");
            target.position = new Vector3(0f, 0f, -5f);
            t.LookAt(target);
            MathAssert.AreClose(new Vector3(0f, 0f, -1f), t.forward, 1e-5f, "at the target");
            NativeScene.DestroyNow(target);
            Assert.IsTrue(target == null, "a destroyed transform compares equal to null");
            t.LookAt(target);
            MathAssert.AreClose(new Vector3(0f, 0f, -1f), t.forward, 1e-5f, "unchanged");
            Assert.Throws<NullReferenceException>(delegate { Vector3 p = target.position; });
        }

        [Test]
        public void ChildrenByIndexNameAndEnumerator()
        {
            Transform parent = New("parent");
            Transform a = New("a", parent), b = New("b", parent);
            New("leaf", b);
            Assert.AreEqual(2, parent.childCount);
            Assert.AreEqual(2, parent.GetChildCount());
            Assert.AreSame(b, parent.GetChild(1));
            Assert.AreSame(b.GetChild(0), parent.Find("b/leaf"));
            Assert.AreSame(b.GetChild(0), parent.FindChild("b/leaf"));
            Assert.IsNull(parent.Find("c"));
            var ex = Assert.Throws<OrbelException>(delegate { parent.GetChild(2); });
            Assert.AreEqual("Transform child out of bounds", ex.Message);
            Assert.Throws<NullReferenceException>(delegate { parent.IsChildOf(null); });

            string seen = "";
            foreach (Transform child in parent)
                seen += child == a ? "a" : child == b ? "b" : "?";
            Assert.AreEqual("ab", seen);
            var into = new Transform[3];
            Assert.AreEqual(2, parent.FillChildrenInternal(into, true), "the gathering in one call");
            CollectionAssert.AreEqual(new[] { a, b, null }, into);
            var shorter = new Transform[1];
            Assert.AreEqual(2, parent.FillChildrenInternal(shorter, true), "too short: the count alone");
            Assert.IsNull(shorter[0]);
            Assert.Throws<NullReferenceException>(delegate { parent.FillChildrenInternal(null, true); });

            b.SetAsFirstSibling();
            Assert.AreEqual(0, b.GetSiblingIndex());
            Assert.AreEqual(1, a.GetSiblingIndex());
            parent.DetachChildren();
            Assert.AreEqual(0, parent.childCount);
            Assert.IsNull(a.parent);
        }
    }

    [TestFixture]
    public class DebugAndDisplayTests
    {
        [Test]
        public void NullMessagesAreLoggedOrRefusedByOverload()
        {
            Debug.Log(null);
            Debug.Log(null, null);
            Debug.LogError(null);
            Assert.Throws<NullReferenceException>(delegate { Debug.LogWarning(null); });
            Assert.Throws<NullReferenceException>(delegate { Debug.LogWarning(null, null); });
            Assert.Throws<NullReferenceException>(delegate { Debug.LogError(null, null); });
            Assert.Throws<NullReferenceException>(delegate { Debug.LogException(null); });
        }

        [Test]
        public void MainDisplayIsTheFirstOfTheList()
        {
            Assert.AreSame(Display.displays[0], Display.main);
        }
    }
}
