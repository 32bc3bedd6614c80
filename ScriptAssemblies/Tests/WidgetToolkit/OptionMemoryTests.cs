using System.Collections.Generic;
using NUnit.Framework;
using OrbelEngine;
using OrbelEngine.Tests;

namespace WidgetToolkit.Tests
{
    // The language picker over localisation tables from the resources, and remembered choices
    // in the player preferences; a restart is the memory's object deactivated and made again.
    [TestFixture]
    public class OptionMemoryTests : ToolkitScene
    {
        const string kKey = "OptionMemoryTests";

        [SetUp]
        public void ForgetLanguagesAndChoices()
        {
            LocalizationTests.ResetLanguageState();
            PlayerPrefs.DeleteKey(kKey);
            PlayerPrefs.DeleteKey(ToolkitTexts.OptionMemoryKeyPrefix + "Shared");
        }

        [TearDown]
        public void DropResources()
        {
            NativeResources.ClearResources();
            ForgetLanguagesAndChoices();
            UIPopupMenu.current = null;
        }

        static void UseTable(string csv)
        {
            NativeResources.SetResources(new[] { ToolkitTexts.LocalizationTable.ToLowerInvariant() },
                                         new OrbelEngine.Object[] { NativeResources.NewText(ToolkitTexts.LocalizationTable, csv) });
        }

        UIPopupMenu MakePicker(List<string> reports, params string[] items)
        {
            GameObject go = MakeInPanel("Picker");
            UIPopupMenu menu = go.AddComponent<UIPopupMenu>();
            menu.items.AddRange(items);
            UIEventCallback.Add(menu.changeCallbacks, () => reports.Add(UIPopupMenu.current.GetValue() + " in " + UILocalization.GetLanguage()));
            go.AddComponent<UILanguagePicker>();
            return menu;
        }

        [Test]
        public void ThePickerListsTheKnownLanguagesAndSwitchesOnce()
        {
            UseTable("k,English,French\ngreet,Hello,Bonjour\n");
            PlayerPrefs.SetString(ToolkitTexts.LanguageKey, "French");
            var reports = new List<string>();
            UIPopupMenu menu = MakePicker(reports, "configured");
            Frame();
            CollectionAssert.AreEqual(new[] { "English", "French" }, menu.items);
            Assert.AreEqual("French", menu.GetValue());
            // The menu's own start and the picker's first selection, before the picker listens.
            Assert.AreEqual("French in French", reports[reports.Count - 1]);
            Assert.AreEqual("French", UILocalization.GetLanguage());

            reports.Clear();
            menu.SetValue("English");
            Assert.AreEqual("English", UILocalization.GetLanguage());
            Assert.AreEqual("Hello", UILocalization.Get("greet"));
            menu.SetValue("English");
            Assert.AreEqual("English", UILocalization.GetLanguage(), "picking the current one changes nothing");
        }

        [Test]
        public void WithoutTablesThePickerKeepsItsItemsAndStillSwitches()
        {
            var reports = new List<string>();
            UIPopupMenu menu = MakePicker(reports, "Klingon", "Elvish");
            UILocalization.tablesLoaded = true; // looked for, none found
            Frame();
            CollectionAssert.AreEqual(new[] { "Klingon", "Elvish" }, menu.items);
            menu.SetValue("Elvish");
            Assert.AreEqual("Elvish", UILocalization.selectedLanguage);
        }

        [Test]
        public void ThreeModesRestoreAndSave()
        {
            // Popup mode: no stored value keeps the popup's own selection; a choice is saved
            // as it changes and comes back after a restart; an edited value matching no item is
            // still the value.
            GameObject go = MakeInPanel("PopupHolder");
            go.SetActive(false);
            UIPopupMenu menu = go.AddComponent<UIPopupMenu>();
            menu.items.AddRange(new[] { "low", "high" });
            go.AddComponent<UIOptionMemory>().keyName = kKey;
            go.SetActive(true);
            Frame();
            Assert.AreEqual("low", menu.GetValue());
            Assert.AreEqual("low", PlayerPrefs.GetString(kKey), "the start selection is saved too");
            menu.SetValue("high");
            Assert.AreEqual("high", PlayerPrefs.GetString(kKey));
            menu.SetValue(null);
            Assert.AreEqual("high", PlayerPrefs.GetString(kKey), "null is not reported, so not saved");
            go.SetActive(false);
            menu.selection = "low";
            go.SetActive(true);
            Assert.AreEqual("high", menu.GetValue(), "restored on enable");
            PlayerPrefs.SetString(kKey, "");
            go.SetActive(false);
            go.SetActive(true);
            Assert.AreEqual("high", menu.GetValue(), "an empty stored string leaves the popup alone");
            OrbelEngine.Object.DestroyImmediate(go);
            PlayerPrefs.DeleteKey(kKey);

            // Toggle mode: no stored value turns it on; other ints than 0 are on.
            foreach (var c in new[] { new { stored = (int?)null, on = true }, new { stored = (int?)0, on = false }, new { stored = (int?)7, on = true } })
            {
                if (c.stored.HasValue)
                    PlayerPrefs.SetInt(kKey, c.stored.Value);
                else
                    PlayerPrefs.DeleteKey(kKey);
                GameObject t = MakeInPanel("ToggleHolder");
                t.SetActive(false);
                UIToggleControl toggle = t.AddComponent<UIToggleControl>();
                t.AddComponent<UIOptionMemory>().keyName = kKey;
                t.SetActive(true);
                Assert.AreEqual(c.on, toggle.GetValue(), "stored " + c.stored);
                Frame();
                Assert.AreEqual(c.on ? 1 : 0, PlayerPrefs.GetInt(kKey, -1), "saved as it changes, stored " + c.stored);
                OrbelEngine.Object.DestroyImmediate(t);
            }

            // Child-toggle mode: restored by name (no match: all off), saved only on disable.
            PlayerPrefs.SetString(kKey, "Medium");
            GameObject parent = MakeInPanel("Choice");
            parent.SetActive(false);
            var children = new Dictionary<string, UIToggleControl>();
            foreach (string n in new[] { "Easy", "Medium", "Hard" })
                children[n] = Make(n, parent).AddComponent<UIToggleControl>();
            children["Hard"].gameObject.SetActive(false);
            parent.AddComponent<UIOptionMemory>().keyName = kKey;
            parent.SetActive(true);
            Frame();
            Assert.IsTrue(children["Medium"].GetValue());
            Assert.IsFalse(children["Easy"].GetValue());
            Assert.IsFalse(children["Hard"].GetValue());
            children["Easy"].SetValue(true);
            children["Medium"].SetValue(false);
            Assert.AreEqual("Medium", PlayerPrefs.GetString(kKey), "not saved before the disable");
            parent.SetActive(false);
            Assert.AreEqual("Easy", PlayerPrefs.GetString(kKey));
            PlayerPrefs.SetString(kKey, "Nobody");
            parent.SetActive(true);
            foreach (UIToggleControl child in children.Values)
                Assert.IsFalse(child.GetValue(), child.name);
        }

        [Test]
        public void MemoriesWithoutAKeyOnSameNamedObjectsShareOnePreference()
        {
            GameObject a = MakeInPanel("Shared");
            UIToggleControl ta = a.AddComponent<UIToggleControl>();
            UIOptionMemory ma = a.AddComponent<UIOptionMemory>();
            GameObject b = MakeInPanel("Shared");
            b.SetActive(false);
            UIToggleControl tb = b.AddComponent<UIToggleControl>();
            b.AddComponent<UIOptionMemory>();
            Frame();
            Assert.AreEqual(ToolkitTexts.OptionMemoryKeyPrefix + "Shared", ma.GetKey());
            ta.SetValue(false);
            b.SetActive(true);
            Assert.IsFalse(tb.GetValue(), "the other memory reads the first one's choice");
        }
    }
}
