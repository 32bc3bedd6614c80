using System.Collections.Generic;
using NUnit.Framework;
using OrbelEngine;
using OrbelEngine.Tests;

namespace WidgetToolkit.Tests
{
    // Checkboxes, radio groups and their companions, started by a frame of the player loop and
    // clicked through the event system's click notification.
    [TestFixture]
    public class ToggleTests : ToolkitScene
    {
        readonly List<string> m_Reports = new List<string>();

        [SetUp]
        public void ClearReports()
        {
            m_Reports.Clear();
            // Past the clock's first fixed-step frames, so that a frame lasts what a test asks.
            NativePlayer.StepFrameOf(0.02);
            NativePlayer.StepFrameOf(0.02);
        }

        UIToggleControl MakeToggle(string name, int group, bool on)
        {
            UIToggleControl t = MakeInPanel(name).AddComponent<UIToggleControl>();
            t.group = group;
            t.initiallyOn = on;
            t.checkmark = MakeQuad(name + " Check", t.gameObject, 1, s_White);
            UIEventCallback.Add(t.changeCallbacks, () => m_Reports.Add(UIToggleControl.current.name + " " + UIToggleControl.current.GetValue()));
            return t;
        }

        static void Click(UIToggleControl t) { t.gameObject.SendMessage("OnClicked"); }

        [Test]
        public void StartReportsTheInitialStateOnceAndPlacesTheCheckmark()
        {
            UIToggleControl on = MakeToggle("On", 0, true);
            UIToggleControl off = MakeToggle("Off", 0, false);
            UIToggleControl legacy = MakeToggle("Legacy", 0, false);
            legacy.legacyStartsChecked = true;
            Frame();
            CollectionAssert.AreEquivalent(new[] { "On True", "Off False", "Legacy True" }, m_Reports);
            Assert.AreEqual(1.0f, on.checkmark.GetAlpha(), "no fade at start");
            Assert.AreEqual(0.0f, off.checkmark.GetAlpha());
            Assert.IsTrue(legacy.GetValue());
            Assert.IsFalse(legacy.legacyStartsChecked);
            Assert.IsFalse(on.instantFade, "the fade setting comes back");
        }

        [Test]
        public void RadioGroupsAndAllowNone()
        {
            // Each row: allowNone, then clicking the on button of a two-button group: whether it
            // stays on and what is reported.
            var cases = new[]
            {
                new { allowNone = false, after = true, reports = new string[0] },
                new { allowNone = true, after = false, reports = new[] { "A False" } },
            };
            foreach (var c in cases)
            {
                UIToggleControl a = MakeToggle("A", 3, true);
                UIToggleControl b = MakeToggle("B", 3, false);
                a.allowNone = c.allowNone;
                Frame();
                m_Reports.Clear();
                Click(a);
                Assert.AreEqual(c.after, a.GetValue(), "allowNone " + c.allowNone);
                CollectionAssert.AreEqual(c.reports, m_Reports, "allowNone " + c.allowNone);
                OrbelEngine.Object.DestroyImmediate(a.gameObject);
                OrbelEngine.Object.DestroyImmediate(b.gameObject);
                m_Reports.Clear();
            }
        }

        [Test]
        public void TurningOneOnTurnsTheOthersOffEachReportingFirst()
        {
            UIToggleControl a = MakeToggle("A", 1, true);
            UIToggleControl b = MakeToggle("B", 1, false);
            UIToggleControl c = MakeToggle("C", 1, false);
            UIToggleControl other = MakeToggle("Other", 2, true);
            Frame();
            m_Reports.Clear();
            b.isActive = true; // a grouped peer that happens to be on as well
            Click(c);
            CollectionAssert.AreEqual(new[] { "A False", "B False", "C True" }, m_Reports);
            Assert.IsTrue(other.GetValue(), "another group is left alone");
            Assert.AreSame(c, UIToggleControl.GetActiveToggle(1));
            Assert.IsNull(UIToggleControl.current);

            // A disabled toggle has left the list: the group does not switch it off.
            a.enabled = false;
            a.isActive = true;
            Click(b);
            Assert.IsTrue(a.isActive);
            Assert.IsFalse(c.GetValue());
        }

        [Test]
        public void ActiveToggleOfAGroup()
        {
            UIToggleControl a = MakeToggle("A", 4, false);
            UIToggleControl b = MakeToggle("B", 4, false);
            // Not started yet: both still hold their constructed state, so the first answers.
            Assert.AreSame(a, UIToggleControl.GetActiveToggle(4));
            Frame();
            Assert.IsNull(UIToggleControl.GetActiveToggle(4), "none on");
            b.SetValue(true);
            Assert.AreSame(b, UIToggleControl.GetActiveToggle(4));
            Assert.IsNull(UIToggleControl.GetActiveToggle(5));
        }

        [Test]
        public void SetValueBeforeStartOnlyRecordsTheStartState()
        {
            UIToggleControl t = MakeToggle("T", 0, false);
            t.SetValue(true);
            Assert.IsTrue(t.initiallyOn);
            CollectionAssert.IsEmpty(m_Reports);
            Frame();
            CollectionAssert.AreEqual(new[] { "T True" }, m_Reports);
        }

        [Test]
        public void CheckmarkFadesOverItsTimeOrJumps()
        {
            foreach (bool instant in new[] { true, false })
            {
                UIToggleControl t = MakeToggle("T" + instant, 0, false);
                t.instantFade = instant;
                NativePlayer.StepFrameOf(0.02);
                Click(t);
                Assert.AreEqual(instant ? 1.0f : 0.0f, t.checkmark.GetAlpha(), 1e-4f, "instant " + instant);
                if (!instant)
                {
                    NativePlayer.StepFrameOf(0.04);
                    float half = t.checkmark.GetAlpha();
                    Assert.That(half, Is.GreaterThan(0.2f).And.LessThan(0.8f));
                    NativePlayer.StepFrameOf(0.15);
                    Assert.AreEqual(1.0f, t.checkmark.GetAlpha(), 1e-4f);
                }
            }
        }

        [Test]
        public void NestedChangesAreAppliedButNotReportedAndTheWalkRestarts()
        {
            UIToggleControl p = MakeToggle("P", 1, false);
            UIToggleControl a = MakeToggle("A", 1, false);
            UIToggleControl b = MakeToggle("B", 1, true);
            UIToggleControl c = MakeToggle("C", 1, false);
            UIToggleControl side = MakeToggle("Side", 0, false);
            Frame();
            m_Reports.Clear();
            c.isActive = true;
            // B's report switches Side (applied, not reported) and disables P, which shifts the
            // list under the walk: the walk starts again and still reaches C.
            UIEventCallback.Add(b.changeCallbacks, () => { side.SetValue(true); p.enabled = false; });
            Click(a);
            Assert.IsTrue(side.GetValue());
            CollectionAssert.AreEqual(new[] { "B False", "C False", "A True" }, m_Reports);
        }

        [Test]
        public void CompanionsFollowTheToggleWithLegacyTargets()
        {
            GameObject go = MakeInPanel("T");
            go.SetActive(false);
            UIToggleControl t = go.AddComponent<UIToggleControl>();
            GameObject shown = Make("Shown");
            UIToggleObjects objects = go.AddComponent<UIToggleObjects>();
            objects.legacyTarget = shown;
            UIToggleComponents components = go.AddComponent<UIToggleComponents>();
            UIPanel behaviour = MakePanel("Behaviour");
            components.disableList.Add(behaviour);
            components.legacyTarget = behaviour;
            go.SetActive(true);
            Assert.IsNull(components.legacyTarget, "lists already set: the older target is dropped");
            CollectionAssert.AreEqual(new[] { shown }, objects.activateList);
            Frame();
            Assert.IsFalse(shown.activeSelf, "off at start");
            Assert.IsTrue(behaviour.enabled);
            Click(t);
            Assert.IsTrue(shown.activeSelf);
            Assert.IsFalse(behaviour.enabled);
        }
    }
}
