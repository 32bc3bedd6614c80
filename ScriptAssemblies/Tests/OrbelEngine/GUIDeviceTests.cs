using System;
using NUnit.Framework;

namespace OrbelEngine.Tests
{
    // A box, a pressed button and a selection grid drawn by script GUI passes on the headless
    // device, read back and compared with small expected images: one letter per 4 x 4 pixel
    // cell of the top left 32 x 16 pixels (GUI y down), '.' untouched, 'R' red, 'G' green,
    // 'B' blue. The styles' backgrounds are solid textures without borders.
    [TestFixture]
    public class GUIDeviceTests : GUIPassFixture
    {
        RenderTexture m_Target;
        Texture2D m_Red, m_Green, m_Blue;

        static Texture2D Solid(Color color)
        {
            var texture = new Texture2D(4, 4, TextureFormat.ARGB32, false);
            var pixels = new Color[16];
            for (int i = 0; i < pixels.Length; ++i)
                pixels[i] = color;
            texture.SetPixels(pixels);
            texture.filterMode = FilterMode.Point;
            texture.Apply();
            return texture;
        }

        [SetUp]
        public void MakeTarget()
        {
            if (!TextureTestSupport.HasDevice)
                Assert.Ignore("needs a graphics device: checked in the runs on a headless device");
            NativeGUI.UseDeviceClip(true);
            m_Target = new RenderTexture(Screen.width, Screen.height, 0);
            m_Red = Solid(Color.red);
            m_Green = Solid(Color.green);
            m_Blue = Solid(Color.blue);
        }

        [TearDown]
        public void DestroyTarget()
        {
            RenderTexture.active = null;
            NativeGUI.UseDeviceClip(false);
            foreach (Object made in new Object[] { m_Target, m_Red, m_Green, m_Blue })
            {
                if (made != null)
                    Object.DestroyImmediate(made);
            }
        }

        GUIStyle Style()
        {
            var style = new GUIStyle();
            style.normal.background = m_Red;
            style.active.background = m_Green;
            style.onNormal.background = m_Blue;
            style.onActive.background = m_Blue;
            return style;
        }

        // The repaint drawn into the cleared target; earlier events of the same code run first.
        void Draw(Action onGUI, params EventType[] before)
        {
            foreach (EventType type in before)
                GUIPass.Run(type, new Vector2(6, 6), onGUI);
            RenderTexture.active = m_Target;
            Color black = Color.black;
            NativeTextures.ClearActiveTarget(ref black);
            GUIPass.Run(EventType.Repaint, new Vector2(6, 6), onGUI);
        }

        string ReadBack()
        {
            var readBack = new Texture2D(m_Target.width, m_Target.height, TextureFormat.ARGB32, false);
            RenderTexture.active = m_Target;
            readBack.ReadPixels(new Rect(0, 0, m_Target.width, m_Target.height), 0, 0);
            RenderTexture.active = null;
            var rows = new string[4];
            for (int cy = 0; cy < 4; ++cy)
            {
                var row = new char[8];
                for (int cx = 0; cx < 8; ++cx)
                {
                    // The middle of the cell; GUI row y is texture row height - 1 - y.
                    Color32 p = readBack.GetPixel(cx * 4 + 2, m_Target.height - 1 - (cy * 4 + 2));
                    row[cx] = p.r > 200 && p.g < 50 && p.b < 50 ? 'R' : p.g > 200 && p.r < 50 && p.b < 50 ? 'G' :
                              p.b > 200 && p.r < 50 && p.g < 50 ? 'B' : p.r < 20 && p.g < 20 && p.b < 20 ? '.' : '?';
                }
                rows[cy] = new string(row);
            }
            Object.DestroyImmediate(readBack);
            return string.Join("\n", rows);
        }

        [Test]
        public void ABoxFillsItsRectangle()
        {
            GUIStyle style = Style();
            Draw(() => GUI.Box(new Rect(4, 4, 16, 8), GUIContent.none, style));
            Assert.AreEqual("........\n" +
                            ".RRRR...\n" +
                            ".RRRR...\n" +
                            "........", ReadBack());
        }

        [Test]
        public void APressedButtonDrawsItsActiveBackground()
        {
            GUIStyle style = Style();
            Draw(() => GUI.Button(new Rect(4, 4, 8, 8), GUIContent.none, style), EventType.MouseDown);
            Assert.AreNotEqual(0, GUIUtility.hotControl, "held");
            Assert.AreEqual("........\n" +
                            ".GG.....\n" +
                            ".GG.....\n" +
                            "........", ReadBack());
        }

        [Test]
        public void ASelectionGridDrawsTheSelectedElementOn()
        {
            GUIStyle style = Style();
            string[] texts = { "", "", "", "" };
            // Four elements of 8 x 4 in two rows, the third selected.
            Draw(() => GUI.SelectionGrid(new Rect(0, 8, 16, 8), 2, texts, 2, style));
            Assert.AreEqual("........\n" +
                            "........\n" +
                            "RRRR....\n" +
                            "BBRR....", ReadBack());
        }

        [Test]
        public void ASliderDrawsItsThumbOverTheTroughAndAnEmptyOneAtItsStart()
        {
            var trough = new GUIStyle();
            trough.normal.background = m_Red;
            var thumb = new GUIStyle();
            thumb.normal.background = m_Blue;
            thumb.fixedWidth = 8;
            // 24 pixels of travel over 0..24: value 12 puts the thumb at x 12 to 20.
            Draw(() => {
                GUI.HorizontalSlider(new Rect(0, 4, 32, 4), 12, 0, 24, trough, thumb);
                GUI.HorizontalSlider(new Rect(0, 8, 32, 4), 3, 3, 3, trough, thumb);
            });
            Assert.AreEqual("........\n" +
                            "RRRBBRRR\n" +
                            "BBRRRRRR\n" +
                            "........", ReadBack());
        }

        [Test]
        public void AFieldDrawsItsSelectionBetweenTheCursorAndTheSelectEnd()
        {
            var skin = ScriptableObject.CreateInstance<GUISkin>();
            try
            {
                skin.settings.selectionColor = Color.green;
                skin.settings.cursorColor = Color.blue;
                skin.settings.cursorFlashSpeed = 0;
                var field = new GUIStyle();
                field.normal.background = m_Red;
                field.focused.background = m_Red;
                var editor = new TextEditor();
                Vector2 from = Vector2.zero, to = Vector2.zero;
                Draw(() => {
                    GUI.skin = skin;
                    editor.style = field;
                    editor.position = new Rect(0, 0, 32, 16);
                    editor.content.text = "          ";
                    editor.controlID = GUIUtility.GetControlID(FocusType.Keyboard);
                    GUIUtility.keyboardControl = editor.controlID;
                    editor.cursorIndex = 3;
                    editor.selectIndex = 1;
                    editor.DrawWithCursor(editor.content.text);
                    from = field.GetCursorPixelPosition(editor.position, editor.content, 1);
                    to = field.GetCursorPixelPosition(editor.position, editor.content, 3);
                });
                // The cells whose middles lie between the two ends' pixel positions are green.
                var row = new char[8];
                for (int cx = 0; cx < 8; ++cx)
                    row[cx] = cx * 4 + 2 >= from.x && cx * 4 + 2 < to.x ? 'G' : 'R';
                string expected = new string(row);
                StringAssert.Contains("G", expected, "the selection covers whole cells");
                Assert.AreEqual(expected + "\n" + expected, ReadBack().Substring(0, 17));
            }
            finally
            {
                Object.DestroyImmediate(skin);
            }
        }

        static GUIStyle Named(string name, Texture2D background, float fixedWidth, float fixedHeight)
        {
            var style = new GUIStyle();
            style.name = name;
            style.normal.background = background;
            style.onNormal.background = background;
            style.fixedWidth = fixedWidth;
            style.fixedHeight = fixedHeight;
            return style;
        }

        [Test]
        public void AScrollViewDrawsBothBarsAndItsContentsAtTheScrolledPlace()
        {
            var skin = ScriptableObject.CreateInstance<GUISkin>();
            try
            {
                // Red troughs 4 pixels thick with blue thumbs and step buttons of no size; the
                // vertical thumb's padding makes it at least 4 pixels long.
                GUIStyle horizontal = Named("hbar", m_Red, 0, 4), vertical = Named("vbar", m_Red, 4, 0);
                GUIStyle verticalThumb = Named("vbarthumb", m_Blue, 0, 0);
                verticalThumb.padding = new RectOffset(0, 0, 2, 2);
                skin.customStyles = new[] {
                    Named("hbarthumb", m_Blue, 0, 0), Named("hbarleftbutton", null, 0, 0), Named("hbarrightbutton", null, 0, 0),
                    verticalThumb, Named("vbarupbutton", null, 0, 0), Named("vbardownbutton", null, 0, 0),
                };
                var content = new GUIStyle();
                content.normal.background = m_Green;
                // A 32 x 16 view over 64 x 64 of content scrolled down 16: both bars (4 pixels
                // each) leave 28 x 12 of clip. The horizontal thumb is 28 * 28 / 64 = 12.25 long at
                // 0; the vertical one 12 * (12 - 4) / 64 + 4 = 5.5 long at 16 * 8 / 64 = 2. The
                // green box at (4, 20) of the content shows at (4, 4).
                Draw(() => {
                    GUI.skin = skin;
                    GUI.BeginScrollView(new Rect(0, 0, 32, 16), new Vector2(0, 16), new Rect(0, 0, 64, 64), horizontal, vertical);
                    GUI.Box(new Rect(4, 20, 8, 4), GUIContent.none, content);
                    GUI.EndScrollView();
                });
                Assert.AreEqual(".......B\n" +
                                ".GG....B\n" +
                                ".......R\n" +
                                "BBBRRRR.", ReadBack());
            }
            finally
            {
                Object.DestroyImmediate(skin);
            }
        }

        [Test]
        public void AWindowDrawsItsBackgroundAndThenItsContentsInsideIt()
        {
            GUIStyle window = Style();
            window.onNormal.background = m_Red;
            var content = new GUIStyle();
            content.normal.background = m_Green;
            // A 16 x 8 window at (4, 4); its function's box at (4, 0) of the window is at (8, 4),
            // and its box past the window's right edge is clipped away.
            GUI.WindowFunction contents = id => {
                GUI.Box(new Rect(4, 0, 4, 4), GUIContent.none, content);
                GUI.Box(new Rect(16, 0, 8, 8), GUIContent.none, content);
            };
            Draw(() => {
                GUI.Internal_BeginWindows();
                GUI.Window(45, new Rect(4, 4, 16, 8), contents, GUIContent.none, window);
                GUI.Internal_EndWindows();
            }, EventType.Layout);
            Assert.AreEqual("........\n" +
                            ".RGRR...\n" +
                            ".RRRR...\n" +
                            "........", ReadBack());
        }
    }
}
