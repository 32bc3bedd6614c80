using System.Collections.Generic;
using NUnit.Framework;
using OrbelEngine;
using OrbelEngine.Tests;

namespace WidgetToolkit.Tests
{
    // Key navigators on plain objects placed in the world (their centre is their position) and
    // on widgets; the key arrives as the event system's navigation key notification, and the
    // selection it asks for is read from the event system's pending selection.
    [TestFixture]
    public class KeyNavigationTests : ToolkitScene
    {
        const int kTab = 9, kUp = 273, kDown = 274, kRight = 275, kLeft = 276;

        [SetUp]
        public void ClearSelection()
        {
            UICamera.focusTarget = null;
            UICamera.pendingFocusTarget = null;
        }

        [TearDown]
        public void ResetSelection()
        {
            ClearSelection();
            UICamera.inputScheme = UIInputScheme.Mouse;
            Assert.AreEqual("", NativeInput.Play(""));
        }

        UIKeyNavigator Nav(string name, float x, float y)
        {
            GameObject go = Make(name);
            go.transform.position = new Vector3(x, y, 0);
            return go.AddComponent<UIKeyNavigator>();
        }

        static string NameOf(GameObject go) { return go == null ? "none" : go.name; }

        static GameObject Press(UIKeyNavigator from, int key)
        {
            UICamera.pendingFocusTarget = null;
            from.gameObject.SendMessage("OnNavigationKey", (KeyCode)key);
            return UICamera.pendingFocusTarget;
        }

        [Test]
        public void NearestByDirectionAngleAndCrossAxisWeight()
        {
            // Each row: candidates (name, x, y) in enabling order, the key pressed at a navigator
            // at the origin, and who is chosen.
            var cases = new[]
            {
                new { what = "side by side", at = new[] { "R 100 0" }, key = kRight, chosen = "R" },
                new { what = "same height is not up", at = new[] { "R 100 0" }, key = kUp, chosen = "none" },
                new { what = "left", at = new[] { "L -100 0", "R 100 0" }, key = kLeft, chosen = "L" },
                new { what = "45 degrees passes", at = new[] { "D 100 100" }, key = kRight, chosen = "D" },
                new { what = "46 degrees fails", at = new[] { "D 100 103.553" }, key = kRight, chosen = "none" },
                // 100 right, 30 up: 100^2 + 60^2 = 13600 against 110^2 = 12100.
                new { what = "cross axis counts double", at = new[] { "A 100 30", "B 110 0" }, key = kRight, chosen = "B" },
                new { what = "cross axis vertical", at = new[] { "A 30 100", "B 0 110" }, key = kUp, chosen = "B" },
                new { what = "tie: the later wins", at = new[] { "P 100 10", "Q 100 -10" }, key = kRight, chosen = "Q" },
                new { what = "tie reversed", at = new[] { "Q 100 -10", "P 100 10" }, key = kRight, chosen = "P" },
                new { what = "down", at = new[] { "U 0 50", "D 0 -50" }, key = kDown, chosen = "D" },
            };
            foreach (var c in cases)
            {
                UIKeyNavigator origin = Nav("Origin", 0, 0);
                var made = new List<GameObject> { origin.gameObject };
                foreach (string spec in c.at)
                {
                    string[] p = spec.Split(' ');
                    made.Add(Nav(p[0], float.Parse(p[1], System.Globalization.CultureInfo.InvariantCulture),
                                 float.Parse(p[2], System.Globalization.CultureInfo.InvariantCulture)).gameObject);
                }
                Assert.AreEqual(c.chosen, NameOf(Press(origin, c.key)), c.what);
                foreach (GameObject go in made)
                    OrbelEngine.Object.DestroyImmediate(go);
                Assert.AreEqual(0, UIKeyNavigator.list.count, "destroyed navigators leave the list");
            }
        }

        [Test]
        public void DisabledButtonsAndInactiveObjectsAreSkipped()
        {
            UIKeyNavigator origin = Nav("Origin", 0, 0);
            UIKeyNavigator near = Nav("Near", 50, 0);
            near.gameObject.AddComponent<BoxCollider>().enabled = false;
            near.gameObject.AddComponent<UIClickButton>();
            UIKeyNavigator inactive = Nav("Inactive", 60, 0);
            inactive.gameObject.SetActive(false);
            Nav("Far", 200, 0);
            Assert.AreEqual("Far", NameOf(origin.GetRight()));
            near.GetComponent<BoxCollider>().enabled = true;
            Assert.AreEqual("Near", NameOf(origin.GetRight()));
        }

        // Each navigator's button and widget are looked up once and kept: a button or widget
        // added or destroyed after a query still counts at the next.
        [Test]
        public void ButtonsAndWidgetsJoiningOrLeavingAfterAQueryCount()
        {
            UIKeyNavigator origin = Nav("Origin", 0, 0);
            UIKeyNavigator near = Nav("Near", 50, 0);
            Nav("Far", 200, 0);
            Assert.AreEqual("Near", NameOf(origin.GetRight()));
            UIClickButton button = near.gameObject.AddComponent<UIClickButton>();
            button.enabled = false;
            Assert.AreEqual("Far", NameOf(origin.GetRight()), "a disabled button joined");
            OrbelEngine.Object.DestroyImmediate(button);
            Assert.AreEqual("Near", NameOf(origin.GetRight()), "and left");
            // A 200-wide widget with its pivot on the right edge, on the object at x 50: its
            // centre is at -50, left of the origin.
            TestQuad quad = near.gameObject.AddComponent<TestQuad>();
            quad.width = 200;
            quad.pivot = UIPivot.Right;
            Assert.AreEqual("Far", NameOf(origin.GetRight()), "a widget joined");
            Assert.AreEqual("Near", NameOf(Nav("FarLeft", -300, 0).GetRight()), "its centre is to the right of -300");
            OrbelEngine.Object.DestroyImmediate(quad);
            Assert.AreEqual("Near", NameOf(origin.GetRight()), "and left");
        }

        [Test]
        public void ConstraintsAndExplicitNeighbours()
        {
            // Each row: constraint, whether an explicit left neighbour is set, and what each of
            // left, right, up and down gives from the middle of a plus of four navigators.
            var cases = new[]
            {
                new { constraint = UIKeyNavigator.Constraint.None, link = false, got = "L R U D" },
                new { constraint = UIKeyNavigator.Constraint.Vertical, link = false, got = "none none U D" },
                new { constraint = UIKeyNavigator.Constraint.Horizontal, link = false, got = "L R none none" },
                new { constraint = UIKeyNavigator.Constraint.Explicit, link = false, got = "none none none none" },
                new { constraint = UIKeyNavigator.Constraint.Explicit, link = true, got = "X none none none" },
                new { constraint = UIKeyNavigator.Constraint.None, link = true, got = "X R U D" },
            };
            UIKeyNavigator mid = Nav("Mid", 0, 0);
            Nav("L", -100, 0); Nav("R", 100, 0); Nav("U", 0, 100); Nav("D", 0, -100);
            GameObject x = Make("X");
            foreach (var c in cases)
            {
                mid.constraint = c.constraint;
                mid.onLeft = c.link ? x : null;
                string got = NameOf(Press(mid, kLeft)) + " " + NameOf(Press(mid, kRight)) + " " +
                             NameOf(Press(mid, kUp)) + " " + NameOf(Press(mid, kDown));
                Assert.AreEqual(c.got, got, c.constraint + " link " + c.link);
            }
            // An inactive explicit neighbour does not count.
            x.SetActive(false);
            mid.constraint = UIKeyNavigator.Constraint.None;
            Assert.AreEqual("L", NameOf(mid.GetLeft()));
        }

        [Test]
        public void TabWalksRightDownUpLeftAndBackwardsWithShift()
        {
            // The last item of a row of two with a row under it: tab finds no right and goes down.
            UIKeyNavigator first = Nav("First", 0, 0);
            UIKeyNavigator last = Nav("Last", 100, 0);
            Nav("Below", 100, -100);
            Assert.AreEqual("Below", NameOf(Press(last, kTab)));
            Assert.AreEqual("Last", NameOf(Press(first, kTab)));
            last.constraint = UIKeyNavigator.Constraint.Vertical; // no left or right any more
            last.onUp = first.gameObject;
            Assert.AreEqual("First", NameOf(Press(last, kUp)));
            last.constraint = UIKeyNavigator.Constraint.None;
            last.onUp = null;

            // With shift held: left first.
            Assert.AreEqual("", NativeInput.Play("frame 0 key down left shift\n"));
            Frame();
            Assert.IsTrue(Input.GetKey(KeyCode.LeftShift));
            Assert.AreEqual("First", NameOf(Press(last, kTab)));
            Assert.AreEqual("none", NameOf(Press(last, 32)), "other keys do nothing");
        }

        [Test]
        public void WidgetCentresClickLinksSelectOnEnableAndOlderLinks()
        {
            // A widget's centre is its rectangle's: a 200-wide quad with its pivot on the left edge
            // placed at x 0 has its centre at 100, which is right of a navigator at 50.
            UIKeyNavigator origin = Nav("Origin", 50, 0);
            TestQuad quad = MakeQuad("Quad", MakeInPanel("Holder"), 0, s_White);
            quad.width = 200;
            quad.height = 20;
            quad.pivot = UIPivot.Left;
            quad.gameObject.AddComponent<UIKeyNavigator>();
            Assert.AreEqual(100.0f, UIKeyNavigator.GetCenter(quad.gameObject).x, 1e-3f);
            Assert.AreEqual("Quad", NameOf(origin.GetRight()));

            GameObject target = Make("Target");
            origin.onClick = target;
            origin.gameObject.SendMessage("OnClicked");
            Assert.AreSame(target, UICamera.pendingFocusTarget);

            // Select on enable only when nothing live is selected.
            UICamera.pendingFocusTarget = null;
            GameObject go = Make("Auto");
            go.SetActive(false);
            go.AddComponent<UIKeyNavigator>().selectOnEnable = true;
            go.SetActive(true);
            Assert.AreSame(go, UICamera.pendingFocusTarget);
            Assert.AreEqual(UIInputScheme.Controller, UICamera.inputScheme);

            GameObject old = Make("Old");
            old.SetActive(false);
            UIButtonKeyLinks links = old.AddComponent<UIButtonKeyLinks>();
            links.legacyOnDown = quad;
            links.onUp = target;
            links.legacyOnUp = origin;
            old.SetActive(true);
            Assert.AreSame(quad.gameObject, links.onDown);
            Assert.IsNull(links.legacyOnDown);
            Assert.AreSame(target, links.onUp, "a set neighbour is kept");
        }
    }
}
