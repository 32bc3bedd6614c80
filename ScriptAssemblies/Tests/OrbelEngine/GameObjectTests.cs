using System;
using NUnit.Framework;
using OrbelEngine;
using Object = OrbelEngine.Object;

namespace OrbelEngine.Tests
{
    [TestFixture]
    public class GameObjectTests
    {
        [Test]
        public void ConstructorsNameTheGameObjectAndGiveItATransform()
        {
            GameObject plain = new GameObject();
            Assert.AreEqual("New Game Object", plain.name);
            Assert.IsTrue(plain.transform != null);
            Assert.AreSame(plain, plain.transform.gameObject);
            Assert.AreSame(plain.transform, plain.transform.transform);
            GameObject named = new GameObject("Rider");
            Assert.AreEqual("Rider", named.name);
            named.name = "Bike";
            Assert.AreEqual("Bike", named.name);
            Assert.AreEqual("Bike (OrbelEngine.Transform)", named.transform.ToString());
            named.hideFlags = 4;
            Assert.AreEqual(4, named.hideFlags);
            Assert.AreEqual(4, named.transform.hideFlags, "the components take the game object's flags");
            named.layer = 9;
            named.layer = 32;
            named.layer = -1;
            Assert.AreEqual(9, named.layer, "a layer outside 0-31 changes nothing");
        }

        [Test]
        public void DestroyedObjectReadsAsNullButKeepsItsID()
        {
            GameObject gameObject = new GameObject("Doomed");
            int id = gameObject.GetInstanceID();
            Assert.IsTrue(gameObject);
            Assert.IsFalse(gameObject.Equals("text"), "a live object is not equal to a non-engine object");
            Object.DestroyImmediate(gameObject);
            Assert.IsTrue(gameObject == null);
            Assert.IsFalse(gameObject);
            Assert.IsTrue(gameObject.Equals(null));
            Assert.IsTrue(gameObject.Equals("text"), "another type counts as null");
            Assert.IsFalse((object)gameObject == null);
            Assert.AreEqual(id, gameObject.GetInstanceID());
            Assert.AreEqual(id, gameObject.GetHashCode());
            Assert.AreEqual("null", gameObject.ToString());
            Assert.Throws<NullReferenceException>(() => { string n = gameObject.name; });
            Assert.Throws<NullReferenceException>(() => Object.Instantiate(gameObject));
            Object.DestroyImmediate(null);
        }

        // Live wrappers are compared without asking the engine; the answers must be the engine's.
        [Test]
        public void ComparisonsFollowWhetherEachObjectLives()
        {
            GameObject a = new GameObject("A"), b = new GameObject("B");
            Component aTransform = a.transform;
            Object aAsObject = a;
            GameObject gone = new GameObject("Gone"), alsoGone = new GameObject("Also gone");
            Object.DestroyImmediate(gone);
            Object.DestroyImmediate(alsoGone);
            Object none = null;
            var cases = new[]
            {
                new { lhs = (Object)a, rhs = aAsObject, equal = true, what = "one object through two references" },
                new { lhs = (Object)a, rhs = (Object)b, equal = false, what = "two live objects" },
                new { lhs = (Object)a, rhs = (Object)aTransform, equal = false, what = "an object and its component" },
                new { lhs = (Object)aTransform, rhs = (Object)a.GetComponent<Transform>(), equal = true, what = "a component found twice" },
                new { lhs = (Object)a, rhs = none, equal = false, what = "a live object and null" },
                new { lhs = none, rhs = (Object)a, equal = false, what = "null and a live object" },
                new { lhs = none, rhs = none, equal = true, what = "null and null" },
                new { lhs = (Object)gone, rhs = none, equal = true, what = "a destroyed object and null" },
                new { lhs = none, rhs = (Object)gone, equal = true, what = "null and a destroyed object" },
                new { lhs = (Object)gone, rhs = (Object)alsoGone, equal = true, what = "two destroyed objects" },
                new { lhs = (Object)a, rhs = (Object)gone, equal = false, what = "a live and a destroyed object" },
            };
            foreach (var c in cases)
            {
                Assert.AreEqual(c.equal, c.lhs == c.rhs, c.what + " (==)");
                Assert.AreEqual(!c.equal, c.lhs != c.rhs, c.what + " (!=)");
            }
            Object.DestroyImmediate(aTransform.gameObject);
            Assert.IsTrue(aTransform == null, "a component goes with its object");
            Assert.IsFalse(aTransform, "and reads as false");
            Assert.IsTrue(b);
        }

        [Test]
        public void InstantiateRefusesNullAndPlacesTheClone()
        {
            Assert.Throws<ArgumentException>(() => Object.Instantiate(null));
            Assert.Throws<ArgumentException>(() => Object.Instantiate(null, Vector3.zero, Quaternion.identity));
            GameObject source = new GameObject("Wheel");
            GameObject clone = (GameObject)Object.Instantiate(source, new Vector3(1f, 2f, 3f), Quaternion.Euler(0f, 90f, 0f));
            Assert.AreNotEqual(source.GetInstanceID(), clone.GetInstanceID());
            Assert.AreEqual("Wheel(Clone)", clone.name);
            MathAssert.AreClose(new Vector3(1f, 2f, 3f), clone.transform.position, 1e-5f, "position");
            Assert.AreEqual(90f, clone.transform.eulerAngles.y, 1e-3f);
            Assert.AreEqual("Wheel(Clone)", Object.Instantiate(source).name);
        }

        [Test]
        public void ActivityFollowsTheHierarchy()
        {
            GameObject parent = new GameObject("Parent");
            GameObject child = new GameObject("Child");
            child.transform.parent = parent.transform;
            parent.SetActive(false);
            Assert.IsFalse(child.active);
            Assert.IsTrue(child.activeSelf);
            Assert.IsFalse(child.activeInHierarchy);
            Assert.IsFalse(child.transform.active);
            // A behaviour counts as active and enabled only when both hold, the hierarchy's activity
            // as above.
            AnimatedFields behaviour = child.AddComponent<AnimatedFields>();
            Assert.IsTrue(behaviour.enabled);
            Assert.IsFalse(behaviour.isActiveAndEnabledInternal, "under an inactive parent");
            parent.active = true;
            Assert.IsTrue(child.activeInHierarchy);
            Assert.IsTrue(behaviour.isActiveAndEnabledInternal);
            behaviour.enabled = false;
            Assert.IsFalse(behaviour.isActiveAndEnabledInternal, "disabled");
            behaviour.enabled = true;
            child.isStatic = true;
            Assert.IsFalse(child.isStatic);
            parent.SetActiveRecursively(false);
            Assert.IsFalse(child.activeSelf);
        }

        [Test]
        public void SearchesOverChildrenAndParents()
        {
            GameObject root = new GameObject("Root");
            GameObject middle = new GameObject("Middle");
            GameObject leaf = new GameObject("Leaf");
            middle.transform.parent = root.transform;
            leaf.transform.parent = middle.transform;
            Assert.AreSame(middle.transform, middle.GetComponentInChildren<Transform>());
            Assert.AreSame(leaf.transform, leaf.GetComponentInParent(typeof(Transform)));
            Assert.AreEqual(3, root.GetComponentsInChildren<Transform>().Length);
            Assert.AreEqual(3, leaf.transform.GetComponentsInParent(typeof(Transform)).Length);
            Transform[] own = leaf.GetComponents<Transform>();
            Assert.AreEqual(1, own.Length);
            Assert.AreEqual(typeof(Transform[]), own.GetType());
            Assert.AreEqual(typeof(Component[]), leaf.GetComponents(typeof(Transform)).GetType());
            Assert.AreSame(leaf.transform, leaf.GetComponent("Transform"));
            Assert.IsNull(leaf.GetComponent("Missing"));
            Assert.Throws<ArgumentException>(() => leaf.GetComponent((Type)null));

            // An inactive game object's own components are skipped, its children are still searched.
            middle.SetActive(false);
            Assert.IsNull(middle.GetComponentInChildren<Transform>());
            Assert.AreEqual(1, root.GetComponentsInChildren<Transform>().Length);
            Assert.AreEqual(3, root.GetComponentsInChildren<Transform>(true).Length);
            Assert.AreSame(root.transform, leaf.GetComponentInParent<Transform>());
        }

        [Test]
        public void FindingByPathAndByType()
        {
            GameObject track = new GameObject("FindTrack");
            GameObject ramp = new GameObject("FindRamp");
            ramp.transform.parent = track.transform;
            Assert.AreSame(ramp, GameObject.Find("FindTrack/FindRamp"));
            Assert.IsNull(GameObject.Find("FindTrack/Nothing"));
            Transform[] all = Object.FindObjectsOfType<Transform>();
            Assert.Contains(ramp.transform, all);
            Assert.IsNotNull(Object.FindObjectOfType(typeof(Transform)));
            Assert.IsNull(Object.FindObjectsOfType(typeof(string)));
        }

        [Test]
        public void UndefinedTagsRaise()
        {
            GameObject gameObject = new GameObject("Tagged");
            OrbelException e = Assert.Throws<OrbelException>(() => gameObject.CompareTag("NoSuchTag"));
            Assert.AreEqual("Tag: NoSuchTag is not defined!", e.Message);
            Assert.Throws<OrbelException>(() => GameObject.FindWithTag("NoSuchTag"));
            Assert.Throws<NullReferenceException>(() => gameObject.CompareTag(null));
        }

        [Test]
        public void AddComponentByNameThatFitsNothingGivesNull()
        {
            GameObject gameObject = new GameObject("Adds");
            Assert.IsNull(gameObject.AddComponent("NoSuchComponent"));
            Assert.IsNull(gameObject.AddComponent(typeof(string)));
            Assert.IsNull(gameObject.AddComponent<Transform>(), "a second transform is refused");
            Assert.IsNull(gameObject.AddComponent("OrbelEngine.Transform"));
            Assert.AreEqual(1, gameObject.GetComponents(typeof(Component)).Length);
            GameObject listed = new GameObject("Listed", typeof(Behaviour));
            Assert.AreEqual(1, listed.GetComponents(typeof(Component)).Length);
        }
    }
}
