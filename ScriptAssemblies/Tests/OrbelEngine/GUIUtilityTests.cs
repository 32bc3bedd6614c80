using System;
using System.Collections.Generic;
using System.Reflection;
using NUnit.Framework;

namespace OrbelEngine.Tests
{
    // Control IDs, state objects, the GUI pass and its exit signal, conversions and pivots.
    [TestFixture]
    public class GUIUtilityTests : GUIPassFixture
    {
        [Test]
        public void IDsFollowTheirHintsAcrossEvents()
        {
            int a1 = 0, b = 0, a2 = 0, again1 = 0, again2 = 0, used = 0, textHint = 0, noHint = 0;
            GUIPass.Run(EventType.Layout, Away, () => {
                a1 = GUIUtility.GetControlID(11, FocusType.Native);
                b = GUIUtility.GetControlID(22, FocusType.Native);
                a2 = GUIUtility.GetControlID(11, FocusType.Keyboard, new Rect(0, 0, 5, 5));
            });
            GUIPass.Run(EventType.Repaint, Away, () => {
                again1 = GUIUtility.GetControlID(11, FocusType.Native);
                again2 = GUIUtility.GetControlID(11, FocusType.Native);
                // An empty text hashes to hint 0, the same as no hint.
                textHint = GUIUtility.GetControlID(new GUIContent(""), FocusType.Passive);
            });
            GUIPass.Run(EventType.Repaint, Away, () => {
                GUIUtility.GetControlID(11, FocusType.Native);
                GUIUtility.GetControlID(11, FocusType.Native);
                noHint = GUIUtility.GetControlID(FocusType.Passive);
            });
            GUIPass.Run(EventType.Used, Away, () => { used = GUIUtility.GetControlID(11, FocusType.Native); });
            Assert.AreEqual(new[] { a1, a2 }, new[] { again1, again2 }, "the two hint-11 requests");
            Assert.AreNotEqual(a1, b);
            Assert.AreEqual(textHint, noHint);
            Assert.AreEqual(-1, used, "a used event gets no ID");

            // Outside a callback every request is a fresh ID, also in a used event.
            int first = GUIUtility.GetControlID(11, FocusType.Native);
            Assert.AreEqual(first + 1, GUIUtility.GetControlID(11, FocusType.Native));
            int permanent = GUIUtility.GetPermanentControlID();
            for (int i = 0; i < NativeGUI.ListCount(0); ++i)
                Assert.AreNotEqual(permanent, NativeGUI.ListID(0, i));
        }

        class SliderState
        {
        }

        class DerivedSliderState : SliderState
        {
        }

        [Test]
        public void StateObjectsAreKeptPerControl()
        {
            int id = GUIUtility.GetPermanentControlID();
            Assert.IsNull(GUIUtility.FindControlState(typeof(SliderState), id), "nothing stored yet: null");
            object made = GUIUtility.GetControlState(typeof(DerivedSliderState), id);
            Assert.AreSame(made, GUIUtility.GetControlState(typeof(DerivedSliderState), id));
            Assert.AreSame(made, GUIUtility.FindControlState(typeof(SliderState), id));
            Assert.IsNull(GUIUtility.FindControlState(typeof(string), id));
        }

        [Test]
        public void TheExitSignalEndsThePassQuietlyAlsoWhenWrapped()
        {
            Assert.IsFalse(GUIUtility.EndGUIFromException(null));
            Assert.IsFalse(GUIUtility.EndGUIFromException(new InvalidOperationException()));
            Assert.IsTrue(GUIUtility.EndGUIFromException(new GUIExitSignal()));
            Assert.IsTrue(GUIUtility.EndGUIFromException(new TargetInvocationException(new GUIExitSignal())));
            Assert.IsFalse(GUIUtility.EndGUIFromException(new Exception("outer", new Exception("middle", new GUIExitSignal()))),
                           "only the inner exception is looked at");

            bool after = false;
            GUIPass.Run(EventType.Repaint, Away, () => {
                GUIUtility.ExitGUI();
                after = true;
            });
            Assert.IsFalse(after);
            Assert.AreEqual(0, NativeGUI.GUIDepth());
        }

        [Test]
        public void GUIFunctionsOutsideACallbackRaiseTheArgumentError()
        {
            var error = Assert.Throws<ArgumentException>(() => { GUISkin unused = GUI.skin; });
            StringAssert.Contains("OnGUI", error.Message);
            Assert.Throws<ArgumentException>(() => GUI.Box(new Rect(0, 0, 1, 1), GUIContent.none, GUIStyle.none));
            GUISkin inside = null;
            GUIPass.Run(EventType.Repaint, Away, () => { inside = GUI.skin; });
            Assert.IsNotNull(inside, "the pass selects the default skin");
            Assert.AreSame(GUIUtility.GetDefaultSkin(), inside);
        }

        [Test]
        public void TheBuiltinSkinIsASkinAndOtherIndexesAreNot()
        {
            Assert.IsNotNull(GUIUtility.GetBuiltinSkin(0));
            Assert.IsNull(GUIUtility.GetBuiltinSkin(7));
        }

        [Test]
        public void BeginGUIClearsChangedAndEndGUIClearsTheTemporaries()
        {
            bool changedInside = true;
            GUIContent temp = null;
            GUIPass.Run(EventType.Repaint, Away, () => {
                changedInside = GUI.changed;
                temp = GUIContent.Temp("kept until the pass ends");
            });
            Assert.IsFalse(changedInside);
            Assert.IsNull(temp.text);

            // Layout type 3 lays nothing out and still ends the pass.
            NativeGUI.OpenCallback((int)EventType.Layout, 0, 0, 0, 0);
            try
            {
                GUIUtility.BeginGUI(0, 77, 1);
                GUIContent.Temp("x");
                GUIUtility.EndGUI(3);
            }
            finally
            {
                NativeGUI.CloseCallback();
            }
            Assert.IsNull(GUIContent.Temp((string)null).text);
        }

        static void AreClose(Vector2 expected, Vector2 actual, string what)
        {
            Assert.AreEqual(expected.x, actual.x, 1e-4f, what + " x");
            Assert.AreEqual(expected.y, actual.y, 1e-4f, what + " y");
        }

        [Test]
        public void ConversionsAndPivotsUnderAMatrixAndAClip()
        {
            GUIPass.Run(EventType.Repaint, Away, () => {
                GUIClip.Push(new Rect(10, 20, 100, 100), Vector2.zero, Vector2.zero, false);
                Rect r = new Rect(1, 2, 30, 40);
                Rect screen = GUIUtility.GUIToScreenRect(r);
                Assert.AreEqual(new Rect(11, 22, 30, 40), screen, "size kept");
                Assert.AreEqual(new Rect(1, 2, 30, 40), r, "the argument is left alone");
                Assert.AreEqual(r, GUIUtility.ScreenToGUIRect(screen));
                Vector2 p = new Vector2(5, 5);
                Assert.AreEqual(new Vector2(15, 25), GUIClip.Unclip(p));
                Assert.AreEqual(new Vector2(5, 5), p);
                Rect unclipped = GUIClip.Unclip(r);
                Assert.AreEqual(new Rect(1, 2, 30, 40), r);
                Assert.AreEqual(new Rect(11, 22, 30, 40), unclipped);
                GUIClip.Pop();

                // Under a scale of 2, rotating takes the pivot without the matrix, scaling with it.
                Matrix4x4 doubled = Matrix4x4.TRS(Vector3.zero, Quaternion.identity, new Vector3(2, 2, 1));
                GUI.matrix = doubled;
                GUIUtility.RotateAroundPivot(90, new Vector2(10, 0));
                // Pivot (10, 0): (1, 0) scales to (2, 0), turns a quarter about the pivot to (10, -8).
                AreClose(new Vector2(10, -8), GUI.matrix.MultiplyPoint(new Vector3(1, 0, 0)), "rotated");
                GUI.matrix = doubled;
                GUIUtility.ScaleAroundPivot(new Vector2(3, 3), new Vector2(10, 0));
                // Pivot (20, 0) in screen space: p maps to 20 + 3 (2p - 20).
                AreClose(new Vector2(-34, 0), GUI.matrix.MultiplyPoint(new Vector3(1, 0, 0)), "scaled");
                GUI.matrix = Matrix4x4.identity;

                // A matrix that cannot be inverted is refused and the old one kept.
                GUI.matrix = doubled;
                NativeLog.BeginCapture();
                GUI.matrix = Matrix4x4.zero;
                NativeLog.EndCapture();
                Assert.AreEqual(doubled, GUI.matrix);
                Assert.AreEqual(1, NativeLog.ErrorCount() + NativeLog.WarningCount(), "one message");
                GUI.matrix = Matrix4x4.identity;
            });
        }
    }
}
