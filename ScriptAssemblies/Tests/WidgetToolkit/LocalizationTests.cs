using System;
using System.Collections.Generic;
using System.Text;
using NUnit.Framework;
using OrbelEngine;
using OrbelEngine.Tests;

namespace WidgetToolkit.Tests
{
    // The text reader's lines, key = value files and comma-separated rows, and the localisation
    // tables read from text assets in the resources.
    [TestFixture]
    public class LocalizationTests : ToolkitScene
    {
        static UITextReader Reader(string text)
        {
            return new UITextReader(Encoding.UTF8.GetBytes(text));
        }

        static List<string> Lines(string text, bool skipEmpty)
        {
            UITextReader r = Reader(text);
            var lines = new List<string>();
            for (string l = r.ReadLine(skipEmpty); l != null; l = r.ReadLine(skipEmpty))
                lines.Add(l);
            return lines;
        }

        static string Rows(string text)
        {
            UITextReader r = Reader(text);
            var rows = new List<string>();
            for (BetterList<string> row = r.ReadCsvRow(); row != null; row = r.ReadCsvRow())
                rows.Add("[" + string.Join("|", row.ToArray()) + "]");
            return string.Join(" ", rows.ToArray());
        }

        [Test]
        public void LinesEndAtCrOrLfAndSkippingPassesEmptyLinesAndControlBytes()
        {
            CollectionAssert.AreEqual(new[] { "a", "b" }, Lines("a\r\nb", true));
            CollectionAssert.AreEqual(new[] { "a", "", "b" }, Lines("a\r\nb", false));
            CollectionAssert.AreEqual(new[] { "x y", " z" }, Lines("\n\n\tx y\n\n\t z\n", true), "a leading tab goes, a space stays");
            var invalid = new UITextReader(new byte[] { 0x61, 0xC3, 0x0A, 0x62 });
            Assert.AreEqual("a\uFFFD", invalid.ReadLine(), "a cut sequence decodes as a replacement character");
            Assert.AreEqual("b", invalid.ReadLine());
            Assert.IsNull(invalid.ReadLine());
            Assert.IsNull(new UITextReader((byte[])null).ReadLine());
            Assert.IsNull(new UITextReader((byte[])null).ReadCsvRow());
            Assert.AreEqual(0, new UITextReader((byte[])null).ReadKeyValues().Count);
        }

        [Test]
        public void CommaSeparatedRowsFollowTheQuotingRules()
        {
            string[][] cases =
            {
                new[] { "a,\"b,c\",d", "[a|b,c|d]" },
                new[] { "\"say \"\"hi\"\"\"", "[say \"hi\"]" },
                new[] { "k,\"ab\ncd\"", "[k|ab\ncd]" },
                new[] { "x,y,", "[x|y]" },
                new[] { "x,,y", "[x||y]" },
                new[] { "one\n\n\ntwo,2\r\n", "[one] [two|2]" },
                new[] { "k,line\\nbreak", "[k|line\nbreak]" },
                new[] { "pre\"quoted\",z", "[quoted|z]" },
            };
            foreach (string[] c in cases)
                Assert.AreEqual(c[1], Rows(c[0]), c[0].Replace("\n", "\\n").Replace("\r", "\\r"));
        }

        [Test]
        public void AQuotedCellOpenAtTheEndDropsItsRowWithOneErrorNamingItsFirstCell()
        {
            UITextReader r = Reader("ok,1\nbroken,\"never\nclosed");
            Assert.AreEqual("ok", r.ReadCsvRow()[0]);
            BetterList<string> row = null;
            var logged = Log(() => row = r.ReadCsvRow());
            Assert.IsNull(row);
            Assert.AreEqual(1, logged.errors.Length);
            StringAssert.Contains(ToolkitTexts.UnclosedQuotedCell + "broken", logged.errors[0]);

            logged = Log(() => row = Reader("\"open").ReadCsvRow());
            Assert.IsNull(row);
            StringAssert.Contains(ToolkitTexts.UnclosedQuotedCell + "open", logged.errors[0]);
        }

        [Test]
        public void KeyValueLinesSplitAtTheFirstEqualsSign()
        {
            Dictionary<string, string> d = Reader("name = some = thing\nname2=\n=x\nno sign here\n// c = d\nbreak = a\\nb\ndup = 1\ndup = 2\n").ReadKeyValues();
            Assert.AreEqual("some = thing", d["name"]);
            Assert.AreEqual("a\nb", d["break"]);
            Assert.AreEqual("2", d["dup"], "a later line replaces the value");
            CollectionAssert.AreEquivalent(new[] { "name", "break", "dup" }, d.Keys);
        }

        [Test]
        public void OpenReadsAWholeFileAndGivesNullWithoutOne()
        {
            string path = System.IO.Path.GetTempFileName();
            try
            {
                System.IO.File.WriteAllBytes(path, Encoding.UTF8.GetBytes("k = v"));
                Assert.AreEqual("v", UITextReader.Open(path).ReadKeyValues()["k"]);
            }
            finally
            {
                System.IO.File.Delete(path);
            }
            Assert.IsNull(UITextReader.Open(path));
        }

        // --- Tables ------------------------------------------------------------------------------

        const string kTable = "anything,English,French\n" +
                              "greet,Hello,Bonjour\n" +
                              "bye,Goodbye\n" +
                              "title,Title,Titre\n" +
                              "title" + ToolkitTexts.DeviceSuffix + ",Phone title,Titre du téléphone\n" +
                              "lonely\n" +
                              "greet,Hi again,Salut\n";

        void UseResources(params object[] nameAndText)
        {
            var names = new string[nameAndText.Length / 2];
            var assets = new OrbelEngine.Object[names.Length];
            for (int i = 0; i < names.Length; ++i)
            {
                names[i] = (string)nameAndText[2 * i];
                assets[i] = NativeResources.NewText(names[i], (string)nameAndText[2 * i + 1]);
            }
            // The resources hold their paths in lower case, as the data builder stores them.
            for (int i = 0; i < names.Length; ++i)
                names[i] = names[i].ToLowerInvariant();
            NativeResources.SetResources(names, assets);
        }

        [SetUp]
        public void ForgetLanguages()
        {
            ResetLanguageState();
        }

        // No tables read, no language chosen or stored.
        public static void ResetLanguageState()
        {
            UILocalization.tablesLoaded = false;
            UILocalization.languageNames = null;
            UILocalization.singleLanguageTable.Clear();
            UILocalization.multiLanguageTable.Clear();
            UILocalization.languageIndex = -1;
            UILocalization.selectedLanguage = null;
            PlayerPrefs.DeleteKey(ToolkitTexts.LanguageKey);
        }

        [TearDown]
        public void DropResources()
        {
            NativeResources.ClearResources();
            ForgetLanguages();
        }

        [Test]
        public void TheTableColumnOfTheChosenLanguageAnswersWithTheDeviceVariantFirst()
        {
            UseResources(ToolkitTexts.LocalizationTable, kTable);
            string[] errors = null;
            errors = Log(() => Assert.AreEqual("Hello", UILocalization.Get("greet"), "no preference: the default language")).errors;
            Assert.AreEqual(1, errors.Length, "one error for the duplicate key");
            StringAssert.Contains("'greet'", errors[0]);
            CollectionAssert.AreEqual(new[] { "English", "French" }, UILocalization.GetLanguageNames());

            UILocalization.SetLanguage("French");
            Assert.AreEqual("French", PlayerPrefs.GetString(ToolkitTexts.LanguageKey));
            var cases = new[]
            {
                new[] { "greet", "Bonjour" },
                new[] { "bye", "bye" },
                new[] { "title", "Titre du téléphone" },
                new[] { "missing", "missing" },
                new[] { "lonely", "lonely" },
                new[] { ToolkitTexts.KeyColumn, "French" },
            };
            foreach (string[] c in cases)
                Assert.AreEqual(c[1], UILocalization.Get(c[0]), c[0]);
            Assert.IsTrue(UILocalization.HasKey("bye"));
            Assert.IsTrue(UILocalization.HasKey("title"));
            Assert.IsFalse(UILocalization.HasKey("lonely"));

            // The next start reads the stored language.
            ForgetLanguages();
            PlayerPrefs.SetString(ToolkitTexts.LanguageKey, "French");
            Log(() => Assert.AreEqual("French", UILocalization.GetLanguage()));
            Assert.AreEqual("Bonjour", UILocalization.Get("greet"), "the first row of a duplicate key stays");
        }

        [Test]
        public void ALanguageWithoutAColumnFallsBackToItsOwnFileOrToKeys()
        {
            UseResources(ToolkitTexts.LocalizationTable, "k,English,French\ngreet,Hello,Bonjour\n",
                         "Klingon", "// greetings\ngreet = nuqneH\n");
            UILocalization.SetLanguage("Klingon");
            Assert.AreEqual("nuqneH", UILocalization.Get("greet"));
            CollectionAssert.AreEqual(new[] { "Klingon" }, UILocalization.GetLanguageNames());
            UILocalization.SetLanguage("French");
            Assert.AreEqual("Bonjour", UILocalization.Get("greet"), "the table's columns stay reachable");

            // A stored language that matches nothing leaves keys standing for themselves, and a
            // later switch to a real one still finds the table.
            ForgetLanguages();
            PlayerPrefs.SetString(ToolkitTexts.LanguageKey, "Martian");
            Assert.AreEqual("greet", UILocalization.Get("greet"));
            Assert.AreEqual(0, UILocalization.multiLanguageTable.Count);
            UILocalization.SetLanguage("French");
            Assert.AreEqual("Bonjour", UILocalization.Get("greet"));

            // An empty name forgets the stored language.
            UILocalization.SetLanguage("");
            Assert.IsFalse(PlayerPrefs.HasKey(ToolkitTexts.LanguageKey));
        }

        [Test]
        public void WithoutATableEachLanguageFileInstallsItsLanguage()
        {
            UseResources("English", "greet = Hello", "French", "greet = Salut");
            Assert.AreEqual("Hello", UILocalization.Get("greet"));
            UILocalization.SetLanguage("French");
            Assert.AreEqual("Salut", UILocalization.Get("greet"));
            Assert.AreEqual("French", PlayerPrefs.GetString(ToolkitTexts.LanguageKey));
            UILocalization.SetLanguage("German");
            Assert.AreEqual("Salut", UILocalization.Get("greet"), "a language without data keeps the installed one");
        }

        [Test]
        public void LocalizedTextsFollowALanguageSwitch()
        {
            UseResources(ToolkitTexts.LocalizationTable, "k,English,French\ngreet,Hello,Bonjour\nname,Name,Nom\n");
            GameObject root = Make("Root");
            root.AddComponent<UIScreenRoot>();
            UITextLabel label = Make("Label", root).AddComponent<UITextLabel>();
            label.SetText("greet");
            UILocalizedText caption = label.gameObject.AddComponent<UILocalizedText>();

            GameObject field = Make("Field", root);
            UITextInput input = field.AddComponent<UITextInput>();
            UITextLabel fieldLabel = Make("FieldLabel", field).AddComponent<UITextLabel>();
            fieldLabel.SetText("name");
            input.targetLabel = fieldLabel;
            UILocalizedText placeholder = fieldLabel.gameObject.AddComponent<UILocalizedText>();
            Frame();
            Assert.AreEqual("greet", caption.key, "the label's text became the key");
            Assert.AreEqual("Hello", label.GetText());
            Assert.AreEqual("Name", input.GetPlaceholder());

            UILocalization.SetLanguage("French");
            Assert.AreEqual("Bonjour", label.GetText());
            Assert.AreEqual("Nom", input.GetPlaceholder());
            Assert.AreEqual("Nom", fieldLabel.GetText(), "the empty field shows its placeholder");
            Assert.AreEqual("name", placeholder.key);
        }

        [Test]
        public void TheDemoTableGivesTheHudCaptionInTheStoredLanguage()
        {
            NativeResources.UseDemoDataResources();
            Assert.AreEqual("Ride to the flag", UILocalization.Get("HUD Caption"));
            CollectionAssert.AreEqual(new[] { "English", "French" }, UILocalization.GetLanguageNames());
            ForgetLanguages();
            PlayerPrefs.SetString(ToolkitTexts.LanguageKey, "French");
            Assert.AreEqual("Roule, jusqu'au drapeau", UILocalization.Get("HUD Caption"));
        }

        [Test]
        public void APopupSelectionShowsItsLocalisedValue()
        {
            UseResources(ToolkitTexts.LocalizationTable, "k,English,French\nred,Red,Rouge\n");
            UILocalization.SetLanguage("French");
            UITextLabel label = Make("Label").AddComponent<UITextLabel>();
            UIPopupMenu menu = Make("Menu").AddComponent<UIPopupMenu>();
            menu.selection = "red";
            UIPopupMenu.current = menu;
            try
            {
                label.ShowPopupSelection();
                Assert.AreEqual("red", label.GetText());
                menu.isLocalized = true;
                label.ShowPopupSelection();
                Assert.AreEqual("Rouge", label.GetText());
            }
            finally
            {
                UIPopupMenu.current = null;
            }
        }
    }
}
