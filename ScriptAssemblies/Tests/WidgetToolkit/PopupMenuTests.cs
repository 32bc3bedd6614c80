using System.Collections.Generic;
using NUnit.Framework;
using OrbelEngine;
using OrbelEngine.Tests;

namespace WidgetToolkit.Tests
{
    public class PopupMessageReceiver : MonoBehaviour
    {
        public readonly List<string> heard = new List<string>();
        void OnSelectionChange(string item) { heard.Add(item); }
    }

    // The popup menu's value, reports, start, older settings and keys. Lists are stood in for by
    // item labels carrying their item text on their event hooks, as an open list's labels do.
    [TestFixture]
    public class PopupMenuTests : ToolkitScene
    {
        readonly List<string> m_Reports = new List<string>();

        [SetUp]
        public void ClearReports() { m_Reports.Clear(); }

        [TearDown]
        public void ClearCurrent() { UIPopupMenu.current = null; }

        UIPopupMenu MakeMenu(string name, params string[] items)
        {
            UIPopupMenu menu = MakeInPanel(name).AddComponent<UIPopupMenu>();
            menu.items.AddRange(items);
            UIEventCallback.Add(menu.changeCallbacks, () => m_Reports.Add(UIPopupMenu.current.name + " " + UIPopupMenu.current.GetValue()));
            return menu;
        }

        [Test]
        public void SettingTheValueReportsEveryTextButNotNull()
        {
            UIPopupMenu menu = MakeMenu("M");
            menu.SetValue("a");
            menu.SetValue("a");
            menu.SetSelection("b");
            menu.SetValue(null);
            CollectionAssert.AreEqual(new[] { "M a", "M a", "M b" }, m_Reports);
            Assert.IsNull(menu.GetValue(), "null is stored");
            Assert.IsNull(UIPopupMenu.current);
        }

        [Test]
        public void NestedReportsSeeTheirOwnMenuAndNoReentry()
        {
            UIPopupMenu outer = MakeMenu("Outer");
            UIPopupMenu inner = MakeMenu("Inner");
            var seenAfter = new List<string>();
            UIEventCallback.Add(outer.changeCallbacks, () =>
            {
                inner.SetValue("x");                // runs inner's callbacks with inner current
                seenAfter.Add(UIPopupMenu.current.name);
                outer.SetValue("again");            // stored, not reported again
            });
            outer.SetValue("first");
            CollectionAssert.AreEqual(new[] { "Outer first", "Inner x" }, m_Reports);
            CollectionAssert.AreEqual(new[] { "Outer" }, seenAfter);
            Assert.AreEqual("again", outer.GetValue());
        }

        [Test]
        public void OlderHandlerAndMessage()
        {
            UIPopupMenu menu = MakeInPanel("M").AddComponent<UIPopupMenu>();
            PopupMessageReceiver receiver = Make("Receiver").AddComponent<PopupMessageReceiver>();
            menu.messageTarget = receiver.gameObject;
            var handled = new List<string>();
            menu.SetSelectionHandler(s => handled.Add(s));
            menu.SetValue("a");
            CollectionAssert.AreEqual(new[] { "a" }, handled);
            CollectionAssert.AreEqual(new[] { "a" }, receiver.heard, "the message without callbacks");
            UIEventCallback.Add(menu.changeCallbacks, () => m_Reports.Add("callback"));
            menu.SetValue("b");
            CollectionAssert.AreEqual(new[] { "a" }, receiver.heard, "callbacks replace the message");
            CollectionAssert.AreEqual(new[] { "callback" }, m_Reports);
        }

        [Test]
        public void StartReportsTheRememberedOrFirstItemOnce()
        {
            // Each row: items, the stored selection, and the reports of the start frame.
            var cases = new[]
            {
                new { items = new[] { "a", "b" }, stored = (string)null, reports = new[] { "M a" } },
                new { items = new[] { "a", "b" }, stored = "b", reports = new[] { "M b" } },
                new { items = new[] { "a", "b" }, stored = "zzz", reports = new[] { "M zzz" } },
                new { items = new string[0], stored = "", reports = new string[0] },
            };
            foreach (var c in cases)
            {
                UIPopupMenu menu = MakeMenu("M", c.items);
                menu.selection = c.stored;
                Frame();
                CollectionAssert.AreEqual(c.reports, m_Reports, "stored " + c.stored);
                m_Reports.Clear();
                OrbelEngine.Object.DestroyImmediate(menu.gameObject);
            }
        }

        [Test]
        public void OlderSettingsAreConvertedOnEnableAndStart()
        {
            GameObject go = MakeInPanel("M");
            go.SetActive(false);
            UIPopupMenu menu = go.AddComponent<UIPopupMenu>();
            menu.legacyTextScale = 1.5f;
            UITextLabel mirror = MakeInPanel("Mirror").AddComponent<UITextLabel>();
            menu.legacyTargetLabel = mirror;
            menu.messageTarget = go;
            UIEventCallback.Add(menu.changeCallbacks, () => {});
            menu.items.Add("picked");
            go.SetActive(true);
            Assert.AreEqual(16, menu.fontSize, "without a bitmap font the older scale gives 16");
            Assert.AreEqual(0.0f, menu.legacyTextScale);
            Assert.IsNull(menu.messageTarget, "valid callbacks drop the older message");
            Assert.IsNull(menu.messageName);
            Frame();
            Assert.IsNull(menu.legacyTargetLabel);
            Assert.AreEqual("picked", mirror.GetText(), "the older label mirrors the selection");
        }

        [Test]
        public void FontsAsOneObject()
        {
            UIPopupMenu menu = MakeInPanel("M").AddComponent<UIPopupMenu>();
            Assert.IsFalse(menu.IsUsable());
            UIBitmapFont bitmap = Make("Font").AddComponent<UIBitmapFont>();
            menu.legacyFont = bitmap;
            Assert.AreSame(bitmap, menu.GetFont());
            menu.SetFont("not a font");
            Assert.AreSame(bitmap, menu.legacyFont, "other values change nothing");
            menu.SetFont(bitmap);
            Assert.AreSame(bitmap, menu.font);
            Assert.IsNull(menu.legacyFont);
            Assert.IsTrue(menu.IsUsable());
            menu.SetFont(null);
            Assert.AreSame(bitmap, menu.font);
        }

        // Labels of an open list: each carries its item text on its hooks.
        UITextLabel[] StandInList(UIPopupMenu menu, UISpriteAtlas atlas, params string[] texts)
        {
            menu.listObject = Make("List", menu.gameObject);
            menu.highlightWidget = Make("Highlight", menu.listObject).AddComponent<UIAtlasSprite>();
            var labels = new UITextLabel[texts.Length];
            for (int i = 0; i < texts.Length; ++i)
            {
                labels[i] = Make(i.ToString(), menu.listObject).AddComponent<UITextLabel>();
                labels[i].transform.localPosition = new Vector3(4, -4 - 20 * i, -1);
                UIEventHooks.Get(labels[i].gameObject).userData = texts[i];
                menu.itemLabels.Add(labels[i]);
            }
            menu.highlightedLabel = labels[0];
            return labels;
        }

        [Test]
        public void KeysMoveTheSelectionWithinTheListAndEscapeCloses()
        {
            // Each row: the keys pressed from the first of three items, the value and whether the
            // list is still open.
            var cases = new[]
            {
                new { keys = new[] { 274 }, value = "b", open = true },
                new { keys = new[] { 274, 274, 274 }, value = "c", open = true },
                new { keys = new[] { 273 }, value = (string)null, open = true },
                new { keys = new[] { 274, 273 }, value = "a", open = true },
                new { keys = new[] { 65 }, value = (string)null, open = true },
                new { keys = new[] { 27 }, value = (string)null, open = false },
            };
            foreach (var c in cases)
            {
                UIPopupMenu menu = MakeMenu("M");
                menu.isAnimated = false;
                StandInList(menu, null, "a", "b", "c");
                foreach (int key in c.keys)
                    menu.gameObject.SendMessage("OnNavigationKey", (KeyCode)key);
                Assert.AreEqual(c.value, menu.GetValue(), string.Join(",", System.Array.ConvertAll(c.keys, k => k.ToString())));
                Assert.AreEqual(c.open, menu.IsOpen());
                if (menu.listObject != null)
                    OrbelEngine.Object.DestroyImmediate(menu.listObject);
                OrbelEngine.Object.DestroyImmediate(menu.gameObject);
            }
        }

        [Test]
        public void AKeyNavigatorOnTheMenuTakesKeysWhileTheListIsClosed()
        {
            UIPopupMenu menu = MakeMenu("M");
            menu.isAnimated = false;
            UIKeyNavigator navigator = menu.gameObject.AddComponent<UIKeyNavigator>();
            Assert.IsFalse(menu.GetHandlesKeys());
            StandInList(menu, null, "a", "b");
            menu.SetHandlesKeys(true);
            Assert.IsFalse(navigator.enabled);
            menu.gameObject.SendMessage("OnNavigationKey", (KeyCode)274);
            Assert.AreEqual("b", menu.GetValue());
            menu.gameObject.SendMessage("OnFocusChanged", false);
            Assert.IsFalse(menu.IsOpen(), "losing the selection closes");
            Assert.IsTrue(navigator.enabled, "closing gives the keys back");
            menu.gameObject.SendMessage("OnNavigationKey", (KeyCode)273);
            Assert.AreEqual("b", menu.GetValue(), "keys go to the navigator now");
        }

        [Test]
        public void SelectingAnItemPlaysTheMenusClickSoundsAtTheirVolumeAndPitchOne()
        {
            AudioTestSupport.StartListening();
            Camera ears = Make("Ears").AddComponent<Camera>();
            ears.enabled = false;
            ears.gameObject.AddComponent<AudioListener>();
            AudioClip clip = Keep(AudioTestSupport.FullScaleClip("full"));
            UIPopupMenu menu = MakeMenu("M");
            menu.isAnimated = false;
            var triggers = new[] { UISoundTrigger.Trigger.OnClick, UISoundTrigger.Trigger.OnPress, UISoundTrigger.Trigger.OnClick };
            var volumes = new[] { 0.25f, 0.5f, 0.125f };
            for (int i = 0; i < triggers.Length; ++i)
            {
                UISoundTrigger sound = menu.gameObject.AddComponent<UISoundTrigger>();
                sound.audioClip = clip;
                sound.trigger = triggers[i];
                sound.volume = volumes[i];
                sound.pitch = 2.0f;
            }
            UITextLabel[] labels = StandInList(menu, null, "a", "b");
            AudioTestSupport.Heard();

            menu.HandleItemPress(labels[1].gameObject, true);
            Assert.AreEqual(0.375f, AudioTestSupport.Heard(), 1e-4f, "the two click sounds, not the press one");
            Assert.AreEqual(1.0f, ears.GetComponent<AudioSource>().pitch);
            ears.GetComponent<AudioSource>().Stop();
            AudioTestSupport.Heard();
        }

        [Test]
        public void PressingAnItemSelectsItBeforeTheClickCloses()
        {
            UIPopupMenu menu = MakeMenu("M");
            menu.isAnimated = false;
            UITextLabel[] labels = StandInList(menu, null, "a", "b");
            menu.HandleItemHover(labels[1].gameObject, true);
            Assert.AreSame(labels[1], menu.highlightedLabel, "hover moves the highlight");
            CollectionAssert.IsEmpty(m_Reports, "hover selects nothing");
            menu.HandleItemPress(labels[1].gameObject, true);
            CollectionAssert.AreEqual(new[] { "M b" }, m_Reports);
            Assert.IsTrue(menu.IsOpen());
            menu.HandleItemClick(labels[1].gameObject);
            Assert.IsFalse(menu.IsOpen());
            Assert.AreSame(labels[1], menu.highlightedLabel, "the last highlighted label is kept");
        }
    }
}
