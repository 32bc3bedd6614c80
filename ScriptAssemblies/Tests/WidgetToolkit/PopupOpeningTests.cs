using System.Collections.Generic;
using NUnit.Framework;
using OrbelEngine;
using OrbelEngine.Tests;

namespace WidgetToolkit.Tests
{
    // Opening a popup menu's list in front of the orthographic event camera: a 100 x 20 menu
    // widget with its pivot at the top left, an atlas of border-less background and highlight
    // sprites, and the system's sans font or a bitmap font.
    [TestFixture]
    public class PopupOpeningTests : PointerScene
    {
        const string kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
        readonly List<string> m_Reports = new List<string>();

        [SetUp]
        public void ClearReports() { m_Reports.Clear(); }

        [TearDown]
        public void ClearCurrent() { UIPopupMenu.current = null; }

        UISpriteAtlas MakeAtlas()
        {
            UISpriteAtlas atlas = Make("Atlas").AddComponent<UISpriteAtlas>();
            foreach (string n in new[] { "bg", "hl" })
            {
                var d = new UISpriteData { name = n };
                d.AssignRect(0, 0, 8, 8);
                atlas.sprites.Add(d);
            }
            return atlas;
        }

        UIPopupMenu MakeMenu(float worldY, params string[] items)
        {
            TestQuad quad = MakeQuad("Menu", MakeInPanel("Holder"), 0, s_White);
            quad.pivot = UIPivot.TopLeft;
            quad.width = 100;
            quad.height = 20;
            quad.transform.localPosition = new Vector3(0, worldY, 0);
            UIPopupMenu menu = quad.gameObject.AddComponent<UIPopupMenu>();
            menu.atlas = MakeAtlas();
            menu.backgroundSpriteName = "bg";
            menu.highlightSpriteName = "hl";
            menu.dynamicFont = Keep(NativeFonts.MakeDynamicFont(kDejaVuSans, 16));
            menu.items.AddRange(items);
            menu.isAnimated = false;
            UIEventCallback.Add(menu.changeCallbacks, () => m_Reports.Add(UIPopupMenu.current.GetValue()));
            Frame();
            return menu;
        }

        static void Open(UIPopupMenu menu) { menu.gameObject.SendMessage("OnClicked"); }

        void Close(UIPopupMenu menu)
        {
            GameObject list = menu.listObject;
            menu.Close();
            if (list != null)
                OrbelEngine.Object.DestroyImmediate(list);
        }

        [Test]
        public void ThreeRowsOfADynamicFontBelowTheMenu()
        {
            UIPopupMenu menu = MakeMenu(100, "a", "b", "c");
            m_Reports.Clear();
            Open(menu);
            Assert.IsTrue(menu.IsOpen());
            Assert.AreEqual(UIPopupMenu.ListObjectName, menu.listObject.name);
            Assert.AreEqual(3, menu.itemLabels.Count);
            float[] ys = menu.itemLabels.ConvertAll(l => l.transform.localPosition.y).ToArray();
            CollectionAssert.AreEqual(new[] { -4.0f, -24.0f, -44.0f }, ys);
            Assert.AreEqual(4.0f, menu.itemLabels[0].transform.localPosition.x);
            // 3 rows of 16 with 4 between and around them; the short items are as wide as the
            // menu less the padding on both sides.
            Assert.AreEqual(64, menu.backgroundWidget.height);
            Assert.AreEqual(100, menu.backgroundWidget.width);
            foreach (UITextLabel l in menu.itemLabels)
                Assert.AreEqual(92, l.width);
            Assert.AreEqual(92, menu.highlightWidget.width);
            Assert.AreEqual(16, menu.highlightWidget.height);
            // The list hangs from the menu's bottom-left corner (menu top at 100, 20 high).
            Assert.AreEqual(new Vector3(0, 80, 0), menu.listObject.transform.localPosition);
            Assert.AreSame(menu.itemLabels[0], menu.highlightedLabel, "no selection: the first");
            BoxCollider box = menu.itemLabels[1].GetComponent<BoxCollider>();
            Assert.AreEqual(new Vector3(92, 20, 1), box.size);
            Assert.AreEqual(46.0f, box.center.x);
            Assert.AreEqual(-8.0f, box.center.y);
            CollectionAssert.IsEmpty(m_Reports, "opening selects nothing");

            // A click while open closes.
            Open(menu);
            Assert.IsFalse(menu.IsOpen());
        }

        [Test]
        public void ABitmapFontsLabelsAreMadeAtItsSizeAndScaled()
        {
            UIPopupMenu menu = MakeMenu(100, "a", "b");
            UIBitmapFont bitmap = Make("Bitmap").AddComponent<UIBitmapFont>();
            bitmap.glyphData.glyphSize = 32;
            menu.dynamicFont = null;
            menu.font = bitmap;
            menu.fontSize = 16;
            menu.selection = "b";
            Open(menu);
            Assert.IsTrue(menu.IsOpen());
            Assert.AreEqual(32, menu.itemLabels[0].GetTextSize());
            Assert.AreEqual(new Vector3(0.5f, 0.5f, 0.5f), menu.itemLabels[0].transform.localScale);
            // Rows of 32 x 0.5 = 16 apart plus the padding.
            Assert.AreEqual(-24.0f, menu.itemLabels[1].transform.localPosition.y);
            Assert.AreSame(menu.itemLabels[1], menu.highlightedLabel, "the selection is highlighted");
            Close(menu);

            // Sizes that would scale without bound: the menu stays closed.
            foreach (var c in new[] { new { size = 0, glyph = 32 }, new { size = -4, glyph = 32 }, new { size = 16, glyph = 0 } })
            {
                menu.fontSize = c.size;
                bitmap.glyphData.glyphSize = c.glyph;
                Open(menu);
                Assert.IsFalse(menu.IsOpen(), "size " + c.size + " glyph " + c.glyph);
            }
        }

        [Test]
        public void PlacementByTheEventCamerasViewport()
        {
            // Each row: placement, the menu's top in the world (the window spans -320 to 320), and
            // whether the list opens above the menu.
            var cases = new[]
            {
                new { placement = UIPopupMenu.Placement.Auto, top = -200.0f, above = true },
                new { placement = UIPopupMenu.Placement.Auto, top = 200.0f, above = false },
                new { placement = UIPopupMenu.Placement.Above, top = 200.0f, above = true },
                new { placement = UIPopupMenu.Placement.Below, top = -200.0f, above = false },
                new { placement = (UIPopupMenu.Placement)9, top = -200.0f, above = false },
            };
            foreach (var c in cases)
            {
                UIPopupMenu menu = MakeMenu(c.top, "a", "b", "c");
                menu.placement = c.placement;
                Open(menu);
                // Below: the list's top at the menu's bottom; above: its bottom (64 under its
                // top) at the menu's top.
                float listTop = menu.listObject.transform.localPosition.y;
                Assert.AreEqual(c.above ? c.top + 64 : c.top - 20, listTop, c.placement + " at " + c.top);
                Close(menu);
                OrbelEngine.Object.DestroyImmediate(menu.transform.parent.gameObject);
            }
        }

        [Test]
        public void AValueMatchingNoItemLeavesTheHighlightOnTheFirst()
        {
            UIPopupMenu menu = MakeMenu(100, "a", "b", "c");
            menu.selection = "edited by hand";
            Open(menu);
            Assert.AreEqual(menu.itemLabels[0].transform.localPosition.y, menu.highlightWidget.transform.localPosition.y, 4.0f,
                            "the highlight stays at the top of the list");
            menu.gameObject.SendMessage("OnNavigationKey", (KeyCode)274);
            Assert.AreEqual("b", menu.GetValue(), "keys move on from the first item");
            Close(menu);
        }

        [Test]
        public void ANullItemShowsAnEmptyLabelAndLocalisedItemsShowTheirText()
        {
            UIPopupMenu menu = MakeMenu(100, null, "greet");
            Open(menu);
            Assert.AreEqual("", menu.itemLabels[0].GetText());
            Assert.AreEqual("greet", menu.itemLabels[1].GetText());
            menu.HandleItemPress(menu.itemLabels[0].gameObject, true);
            Assert.IsNull(menu.GetValue(), "a null item selects nothing");
            Close(menu);
        }

        [Test]
        public void LocalisedItemsShowTheirTextAndALanguageChangeReportsAgain()
        {
            LocalizationTests.ResetLanguageState();
            NativeResources.SetResources(new[] { ToolkitTexts.LocalizationTable.ToLowerInvariant() },
                new OrbelEngine.Object[] { NativeResources.NewText(ToolkitTexts.LocalizationTable, "k,English,French\nred,Red,Rouge\n") });
            try
            {
                UILocalization.SetLanguage("French");
                UIPopupMenu menu = MakeMenu(100, "red", "blue");
                menu.isLocalized = true;
                Open(menu);
                Assert.AreEqual("Rouge", menu.itemLabels[0].GetText());
                Assert.AreEqual("blue", menu.itemLabels[1].GetText(), "a key without a text shows itself");
                menu.HandleItemPress(menu.itemLabels[0].gameObject, true);
                Assert.AreEqual("red", menu.GetValue(), "the value is the key");
                Close(menu);
                m_Reports.Clear();
                menu.gameObject.SendMessage("OnLanguageChanged");
                CollectionAssert.AreEqual(new[] { "red" }, m_Reports);
                menu.isLocalized = false;
                menu.gameObject.SendMessage("OnLanguageChanged");
                CollectionAssert.AreEqual(new[] { "red" }, m_Reports, "only a localised menu reports again");
            }
            finally
            {
                NativeResources.ClearResources();
                LocalizationTests.ResetLanguageState();
            }
        }

        [Test]
        public void UnderA2DEventCameraTheItemsGet2DBoxesOfTheSameRows()
        {
            m_Camera.GetComponent<UICamera>().hitMode = UIHitMode.Widgets2DByDepth;
            UIPopupMenu menu = MakeMenu(100, "a", "b", "c");
            menu.isAnimated = true;
            Open(menu);
            GameObject list = menu.listObject;
            foreach (UITextLabel label in menu.itemLabels)
            {
                Assert.IsNull(label.GetComponent<Collider>(), label.name);
                BoxCollider2D box = label.GetComponent<BoxCollider2D>();
                Assert.IsNotNull(box, label.name);
                Assert.IsTrue(box.isTrigger);
                Assert.AreEqual(new Vector2(92, 20), box.size, label.name);
                Assert.AreEqual(new Vector2(46, -8), box.center, label.name);
                Assert.IsTrue(label.HasBoxShapedCollider());
            }
            menu.HandleItemClick(menu.itemLabels[0].gameObject);
            foreach (Collider2D col in list.GetComponentsInChildren<Collider2D>())
                Assert.IsFalse(col.enabled, "closing switches them off");
        }

        [Test]
        public void ClosingAnimatedFadesAndSwitchesTheCollidersOff()
        {
            UIPopupMenu menu = MakeMenu(100, "a", "b");
            menu.isAnimated = true;
            Open(menu);
            GameObject list = menu.listObject;
            Frames(20, 0.02);
            menu.HandleItemClick(menu.itemLabels[0].gameObject);
            Assert.IsFalse(menu.IsOpen());
            Assert.IsNotNull(list, "destroyed only after the fade");
            foreach (Collider col in list.GetComponentsInChildren<Collider>())
                Assert.IsFalse(col.enabled);
            Assert.AreEqual(0.0f, list.GetComponentInChildren<UITextLabel>().GetComponent<ColorTween>().to.a);
            Frames(10, 0.02);
            Assert.IsTrue(list == null, "gone after 0.15 s");
        }
    }
}
