using System;
using System.Collections.Generic;
using NUnit.Framework;
using OrbelEngine;
using OrbelEngine.Tests;

namespace WidgetToolkit.Tests
{
    // Toolkit fonts: forwarding to a replacement, the glyph sheet as an atlas sprite or a whole
    // texture, trimming to the packed sprite, symbols and which fonts count as related.
    [TestFixture]
    public class BitmapFontTests : ToolkitScene
    {
        const string kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

        UIBitmapFont MakeFont(string name)
        {
            return Make(name).AddComponent<UIBitmapFont>();
        }

        // A 64 x 32 atlas holding the given sprites.
        UISpriteAtlas MakeSheetAtlas(params UISpriteData[] sprites)
        {
            UISpriteAtlas atlas = Make("Atlas").AddComponent<UISpriteAtlas>();
            atlas.sprites.AddRange(sprites);
            Material m = MakeMaterial("AtlasMat");
            m.mainTexture = Keep(new Texture2D(64, 32, TextureFormat.ARGB32, false));
            atlas.SetMaterial(m);
            return atlas;
        }

        static UISpriteData Sprite(string name, int x, int y, int w, int h)
        {
            var s = new UISpriteData { name = name };
            s.AssignRect(x, y, w, h);
            return s;
        }

        [Test]
        public void ANewFontIsAnEmptyBitmapFont()
        {
            UIBitmapFont font = MakeFont("F");
            Assert.AreEqual(16, font.GetNativeSize());
            Assert.AreEqual(0, font.GetTextureWidth());
            Assert.AreEqual(0, font.GetTextureHeight());
            Assert.IsFalse(font.IsDynamic());
            Assert.IsFalse(font.HasSymbols());
            Assert.IsFalse(font.IsUsable());
            Assert.AreEqual(new Rect(0, 0, 1, 1), font.GetTextureRect());
        }

        [Test]
        public void AReplacedFontForwardsAndLoopsAreBrokenOrRefused()
        {
            UIBitmapFont a = MakeFont("A"), b = MakeFont("B"), c = MakeFont("C");
            a.SetReplacement(a);
            Assert.IsNull(a.GetReplacement());
            UIBitmapFont p = MakeFont("P"), q = MakeFont("Q");
            p.SetReplacement(q);
            q.SetReplacement(p);
            Assert.AreSame(p, q.GetReplacement());
            Assert.IsNull(p.GetReplacement(), "the pair P -> Q, Q -> P leaves Q -> P only");

            a.ownMaterial = MakeMaterial("Own");
            b.glyphData.glyphSize = 30;
            a.SetReplacement(b);
            Assert.AreEqual(30, a.GetNativeSize());
            Assert.IsNull(a.ownMaterial);
            Assert.IsNull(a.glyphData);
            Assert.IsNull(a.engineFont);

            b.SetReplacement(c);
            string[] errors = Log(() => c.SetReplacement(a)).errors;
            Assert.AreEqual(1, errors.Length, "a loop of three is refused");
            StringAssert.StartsWith(ToolkitTexts.ReplacementLoop, errors[0]);
            Assert.AreEqual(16, a.GetNativeSize(), "queries end at the chain's last font");
            Assert.IsTrue(UIBitmapFont.AreRelated(c, a));
        }

        // A loop stored in the fields is reported once and left out: the fonts answer for
        // themselves, and a label printing with one of them lays its text out.
        [Test]
        public void StoredReplacementLoopsAreReportedOnceAndLeftOut()
        {
            UIBitmapFont a = MakeFont("A"), b = MakeFont("B");
            a.replacement = b;
            b.replacement = a;
            b.glyphData.glyphSize = 30;
            UITextLabel label = Make("Label").AddComponent<UITextLabel>();
            string[] errors = Log(() => {
                Assert.IsFalse(a.IsDynamic());
                Assert.AreEqual(16, a.GetNativeSize());
                Assert.AreEqual(30, b.GetNativeSize());
                Assert.IsNull(a.GetAtlas());
                a.RefreshDependants();
                label.SetToolkitFont(a);
                label.SetText("loop");
                label.GetProcessedText();
            }).errors;
            Assert.AreEqual(2, errors.Length, string.Join("\n", errors));
            foreach (string error in errors)
                StringAssert.StartsWith(ToolkitTexts.ReplacementLoopIgnored, error);
            Assert.IsTrue(a.ChainContains(b));
            Assert.IsFalse(a.ChainContains(MakeFont("C")));
        }

        // Materials hold textures only with a graphics device.
        [Test, Category("Drawing")]
        public void TheGlyphSheetIsAnAtlasSpriteUntilTheAtlasIsRemoved()
        {
            UISpriteAtlas atlas = MakeSheetAtlas(Sprite("Sheet", 16, 8, 32, 16));
            UIBitmapFont font = MakeFont("F");
            font.glyphData.atlasSpriteName = "Sheet";
            font.SetAtlas(atlas);
            // Pixels 16..48 of 64 across; rows 8..24 of 32 from the top are v 0.25 .. 0.75.
            Rect sheet = new Rect(0.25f, 0.25f, 0.5f, 0.5f);
            Assert.AreEqual(sheet, font.GetTextureRect());
            font.SetTextureRect(new Rect(0, 0, 0.5f, 0.5f));
            Assert.AreEqual(sheet, font.GetTextureRect(), "ignored while the sheet is an atlas sprite");

            Material atlasMaterial = atlas.GetMaterial();
            font.SetAtlas(null);
            Assert.AreSame(atlasMaterial, font.GetMaterial(), "still drawn with the atlas material");
            Assert.AreEqual(sheet, font.textureRect);

            // An atlas without the sheet sprite drops the dead name.
            UIBitmapFont lost = MakeFont("Lost");
            lost.glyphData.atlasSpriteName = "Gone";
            lost.SetAtlas(atlas);
            Assert.IsNull(lost.GetSprite());
            Assert.IsNull(lost.GetImageName());
        }

        // Materials hold textures only with a graphics device.
        [Test, Category("Drawing")]
        public void GlyphsAreTrimmedToThePartOfTheSheetThePackerKept()
        {
            UISpriteData s = Sprite("Sheet", 20, 10, 8, 8);
            s.AssignPadding(2, 0, 0, 1);
            UISpriteAtlas atlas = MakeSheetAtlas(s);
            UIBitmapFont font = MakeFont("F");
            font.glyphData.atlasSpriteName = "Sheet";
            BMGlyph inside = font.glyphData.FindGlyph(65, true);
            inside.width = inside.height = 5;
            BMGlyph across = font.glyphData.FindGlyph(66, true);
            across.x = across.y = across.width = across.height = 6;
            font.SetAtlas(atlas);
            Assert.IsNotNull(font.GetSprite());
            // The untrimmed sheet is 18..28 x 9..18; the kept part 20..28 x 10..18, so glyphs are
            // clipped to 2..10 x 1..9 of the sheet.
            CollectionAssert.AreEqual(new[] { 2, 1, 3, 4, 2, 1 },
                                      new[] { inside.x, inside.y, inside.width, inside.height, inside.drawOffsetX, inside.drawOffsetY });
            CollectionAssert.AreEqual(new[] { 6, 6, 4, 3 }, new[] { across.x, across.y, across.width, across.height });
        }

        // Materials hold textures only with a graphics device.
        [Test, Category("Drawing")]
        public void SymbolsMatchInListOrderAndMissingSpritesArePlainText()
        {
            UISpriteAtlas atlas = MakeSheetAtlas(Sprite("Dot", 0, 0, 4, 4), Sprite("Smile", 4, 0, 8, 8));
            UIBitmapFont font = MakeFont("F");
            font.SetAtlas(atlas);
            font.DefineSymbol(":", "Dot");
            font.DefineSymbol(":)", "Smile");
            font.DefineSymbol("<3", "Heart");
            Assert.IsTrue(font.HasSymbols());
            Assert.AreEqual("Dot", font.SymbolAt("a:)", 1, 3).atlasSpriteName, "the earlier, shorter sequence wins");
            Assert.IsNull(font.SymbolAt("<3", 0, 2), "no such sprite: no symbol");
            Assert.IsNull(font.SymbolAt("a:", 0, 2));
            Assert.IsNull(font.SymbolAt("<", 0, 1), "longer than what is left");

            font.DeleteSymbol(":");
            Assert.AreEqual("Smile", font.SymbolAt("a:)", 1, 3).atlasSpriteName);
            font.ChangeSymbolSequence(":)", "=)");
            Assert.IsNull(font.SymbolAt(":)", 0, 2));
            Assert.AreEqual("Smile", font.SymbolAt("=)", 0, 2).atlasSpriteName);
            Assert.IsTrue(font.ReferencesSprite("Heart"));
            Assert.IsFalse(font.ReferencesSprite("Dot"));
            Assert.IsFalse(font.ReferencesSprite(""));
        }

        [Test]
        public void DynamicFontsRelateByTheirEngineFontsFirstName()
        {
            UIBitmapFont a = MakeFont("A"), b = MakeFont("B"), c = MakeFont("C"), d = MakeFont("D");
            Font first = Keep(NativeFonts.MakeDynamicFont(kDejaVuSans, 16));
            Font second = Keep(NativeFonts.MakeDynamicFont(kDejaVuSans, 20));
            first.fontNames = new[] { "Shared", "Extra" };
            second.fontNames = new[] { "Shared" };
            a.SetEngineFont(first);
            b.SetEngineFont(second);
            Assert.IsTrue(a.IsDynamic() && a.IsUsable());
            Assert.IsTrue(UIBitmapFont.AreRelated(a, b));

            // Engine fonts without names relate only through the toolkit fonts themselves.
            c.SetEngineFont(Keep(new Font("Unnamed")));
            d.SetEngineFont(Keep(new Font("Unnamed too")));
            Assert.IsFalse(UIBitmapFont.AreRelated(c, d));
            Assert.IsTrue(UIBitmapFont.AreRelated(c, c));
            Assert.IsFalse(UIBitmapFont.AreRelated(a, null));
        }

        [Test]
        public void TheLayoutTakesGlyphsFromTheBitmapFontOrTheEngineFont()
        {
            UIBitmapFont font = MakeFont("F");
            BMGlyph a = font.glyphData.FindGlyph('A', true);
            a.x = 10; a.y = 20; a.width = 6; a.height = 8;
            a.drawOffsetX = 1; a.drawOffsetY = 2; a.xAdvance = 7;
            a.SetKerningAfter('V', -1);
            try
            {
                UITextLayout.atlasFont = font;
                UITextLayout.glyphScale = 1f;
                UITextLayout.Refresh();
                Assert.AreEqual(6f, UITextLayout.GlyphAdvance('A', 'V'));
                Assert.AreEqual(7f, UITextLayout.GlyphAdvance('A', 0));
                Assert.AreEqual(0f, UITextLayout.GlyphAdvance('B', 0));
                Assert.IsNull(UITextLayout.FetchGlyph('B', 0));
                UITextLayout.GlyphQuad q = UITextLayout.FetchGlyph('A', 'V');
                // Kerned one pixel left; the top two pixels below the line top; sheet pixels y down.
                Assert.AreEqual(new Vector2(0, -10), q.pos0);
                Assert.AreEqual(new Vector2(6, -2), q.pos1);
                Assert.AreEqual(new Vector2(10, 28), q.uv0);
                Assert.AreEqual(new Vector2(16, 20), q.uv1);
                Assert.AreEqual(6f, q.stepX);

                UITextLayout.glyphScale = 2f;
                q = UITextLayout.FetchGlyph('A', 0);
                Assert.AreEqual(new Vector2(2, -20), q.pos0);
                Assert.AreEqual(new Vector2(14, -4), q.pos1);
                Assert.AreEqual(14f, q.stepX);
                Assert.AreEqual(14f, UITextLayout.GlyphAdvance('A', 0));

                Font engine = Keep(NativeFonts.MakeDynamicFont(kDejaVuSans, 16));
                UITextLayout.atlasFont = null;
                UITextLayout.engineFont = engine;
                UITextLayout.glyphScale = 1f;
                UITextLayout.nominalSize = 16;
                UITextLayout.Refresh();
                UITextLayout.RequestText("A");
                CharacterInfo info;
                Assert.IsTrue(engine.GetCharacterInfo('A', out info, 16, 0));
                Assert.AreEqual(info.width, UITextLayout.GlyphAdvance('A', 0));
                q = UITextLayout.FetchGlyph('A', 0);
                Assert.IsNotNull(q);
                Assert.AreEqual(info.width, q.stepX);
                Assert.AreEqual(Mathf.Round(info.vert.width), q.pos1.x - q.pos0.x, 1f);
            }
            finally
            {
                UITextLayout.atlasFont = null;
                UITextLayout.engineFont = null;
                UITextLayout.glyphScale = 1f;
                UITextLayout.Refresh();
            }
        }
    }
}
