using System;
using System.Collections.Generic;
using NUnit.Framework;
using OrbelEngine;

namespace OrbelEngine.Tests
{
    // Styles, style states and rect offsets as scripts hold them: owned and borrowed records,
    // copies, and the records' checks.
    [TestFixture]
    public class GUIStyleBindingTests
    {
        static void ExpectGetRef(TestDelegate call)
        {
            var error = Assert.Throws<NullReferenceException>(call);
            Assert.AreEqual("GetRef", error.Message);
        }

        [Test]
        public void OffsetsGrowAndShrinkRectangles()
        {
            var offsets = new RectOffset(3, 4, 5, 6);
            Assert.AreEqual(7, offsets.horizontal);
            Assert.AreEqual(11, offsets.vertical);
            Assert.AreEqual(new Rect(7, 15, 107, 61), offsets.Add(new Rect(10, 20, 100, 50)));
            Assert.AreEqual(new Rect(13, 25, 93, 39), offsets.Remove(new Rect(10, 20, 100, 50)));
        }

        [Test]
        public void ACleanedUpWrapperHasNoRecordAndASecondCleanupFreesNothing()
        {
            var offsets = new RectOffset(1, 2, 3, 4);
            offsets.Cleanup();
            Assert.AreEqual(IntPtr.Zero, offsets.m_Ptr);
            offsets.Cleanup();
            ExpectGetRef(() => { int unused = offsets.left; });

            var style = new GUIStyle();
            style.Cleanup();
            style.Cleanup();
            ExpectGetRef(() => { string unused = style.name; });
            ExpectGetRef(() => new GUIStyle(style));
            ExpectGetRef(() => new GUIStyle(null));
        }

        [Test]
        public void ACopiedStyleHasItsOwnName()
        {
            var original = new GUIStyle();
            original.name = "box";
            var copy = new GUIStyle(original);
            Assert.AreEqual("box", copy.name);
            copy.name = "button";
            Assert.AreEqual("box", original.name);
            original.name = null;
            Assert.AreEqual("", original.name, "null stores the empty name");
        }

        [Test]
        public void ABorrowedStateWritesIntoItsStyle()
        {
            var style = new GUIStyle();
            var red = new Color(1, 0, 0, 1);
            style.GetState(1).textColor = red;
            style.GetOffset(2).left = 9;
            var copy = new GUIStyle(style);
            Assert.AreEqual(red, copy.GetState(1).textColor, "the hover slot itself changed");
            Assert.AreEqual(new Color(0, 0, 0, 1), copy.GetState(0).textColor, "the normal slot did not");
            Assert.AreEqual(9, copy.GetOffset(2).left, "padding");

            // Assigning copies: the owned state changed later does not reach the style.
            var owned = new GUIStyleState();
            owned.textColor = Color.white;
            style.AssignStyleState(0, owned.m_Ptr);
            owned.textColor = red;
            Assert.AreEqual(Color.white, style.GetState(0).textColor);
        }

        [Test]
        public void SlotIndexesAndRecordPointersFromScriptsAreChecked()
        {
            var style = new GUIStyle();
            foreach (int bad in new[] { -1, 8 })
                Assert.Throws<IndexOutOfRangeException>(() => style.GetStyleStatePtr(bad), "state " + bad);
            foreach (int bad in new[] { -1, 4 })
                Assert.Throws<IndexOutOfRangeException>(() => style.GetRectOffsetPtr(bad), "offset " + bad);
            Assert.AreNotEqual(IntPtr.Zero, style.GetStyleStatePtr(7));
            Assert.AreNotEqual(IntPtr.Zero, style.GetRectOffsetPtr(3));
            ExpectGetRef(() => style.AssignStyleState(0, IntPtr.Zero));
            ExpectGetRef(() => style.AssignRectOffset(0, IntPtr.Zero));
            ExpectGetRef(() => GUIStyle.Internal_GetLineHeight(IntPtr.Zero));
        }

        [Test]
        public void TheStyleFieldsReadBackAsWritten()
        {
            var style = new GUIStyle();
            style.imagePosition = 2;
            style.alignment = 4;
            style.wordWrap = true;
            style.clipping = 1;
            style.contentOffset = new Vector2(3, -4);
            style.fixedWidth = 50;
            style.fontSize = 12;
            style.richText = false;
            Assert.AreEqual(2, style.imagePosition);
            Assert.AreEqual(4, style.alignment);
            Assert.IsTrue(style.wordWrap);
            Assert.AreEqual(1, style.clipping);
            Assert.AreEqual(new Vector2(3, -4), style.contentOffset);
            Assert.AreEqual(50f, style.fixedWidth);
            Assert.AreEqual(12, style.fontSize);
            Assert.IsFalse(style.richText);
            Assert.IsNull(style.GetFontInternal());
            Assert.IsNull(style.GetState(0).GetBackgroundInternal());
        }
    }

    // The GUI state, controls and windows reached through the GUI's internal calls.
    [TestFixture]
    public class GUIBindingTests
    {
        const int MouseDown = 0, MouseUp = 1, MouseDrag = 3, KeyDown = 4, Layout = 8, Used = 12;

        [TearDown]
        public void ResetGUI()
        {
            NativeGUI.Reset();
        }

        [Test]
        public void TheTooltipFallsBackToTheKeyboardTooltip()
        {
            Assert.IsNull(GUI.Internal_GetTooltip(), "neither is set");
            NativeGUI.SetKeyboardTooltip("keys");
            Assert.AreEqual("keys", GUI.Internal_GetTooltip());
            Assert.IsNull(GUI.Internal_GetMouseTooltip());
            GUI.Internal_SetTooltip("both");
            Assert.AreEqual("both", GUI.Internal_GetTooltip());
            Assert.AreEqual("both", GUI.Internal_GetMouseTooltip());
        }

        [Test]
        public void TheToggleFlipsOnlyOnAReleaseInsideOrASpaceWithFocus()
        {
            var style = new GUIStyle();
            var content = new GUIContent();
            var rect = new Rect(10, 10, 40, 20);
            const int id = 4321;
            // type, mouse, character, hot control before, keyboard control, value in →
            // value out, event type after, hot control after.
            var cases = new[]
            {
                new { what = "press inside", type = MouseDown, x = 20f, ch = 0, hot = 0, keys = 0, value = false, result = false, after = Used, hotAfter = id },
                new { what = "press outside", type = MouseDown, x = 80f, ch = 0, hot = 0, keys = 0, value = false, result = false, after = MouseDown, hotAfter = 0 },
                new { what = "release inside", type = MouseUp, x = 20f, ch = 0, hot = id, keys = 0, value = false, result = true, after = Used, hotAfter = 0 },
                new { what = "release outside", type = MouseUp, x = 80f, ch = 0, hot = id, keys = 0, value = true, result = true, after = Used, hotAfter = 0 },
                new { what = "the right edge is outside", type = MouseUp, x = 50f, ch = 0, hot = id, keys = 0, value = false, result = false, after = Used, hotAfter = 0 },
                new { what = "drag while held", type = MouseDrag, x = 80f, ch = 0, hot = id, keys = 0, value = false, result = false, after = Used, hotAfter = id },
                new { what = "space with focus", type = KeyDown, x = 20f, ch = 32, hot = 0, keys = id, value = false, result = true, after = Used, hotAfter = 0 },
                new { what = "another key", type = KeyDown, x = 20f, ch = 65, hot = 0, keys = id, value = false, result = false, after = KeyDown, hotAfter = 0 },
                new { what = "space without focus", type = KeyDown, x = 20f, ch = 32, hot = 0, keys = 0, value = false, result = false, after = KeyDown, hotAfter = 0 },
            };
            foreach (var c in cases)
            {
                NativeGUI.Reset();
                NativeGUI.BeginPass(c.type, c.x, 15, c.ch);
                NativeGUI.SetHotControl(c.hot);
                GUIUtility.keyboardControl = c.keys;
                GUI.changed = false;
                bool result = GUI.INTERNAL_CALL_DoToggle(ref rect, id, c.value, content, style.m_Ptr);
                Assert.AreEqual(c.result, result, c.what);
                Assert.AreEqual(c.after, NativeGUI.EventType(), c.what);
                Assert.AreEqual(c.hotAfter, GUIUtility.Internal_GetHotControl(), c.what);
                Assert.AreEqual(c.result != c.value, GUI.changed, c.what + ": changed only when flipped");
            }
        }

        [Test]
        public void TheCopyBufferIsOneStringForEveryScript()
        {
            GUIUtility.systemCopyBuffer = "copied";
            Assert.AreEqual("copied", GUIUtility.systemCopyBuffer);
            GUIUtility.systemCopyBuffer = null;
            Assert.AreEqual("", GUIUtility.systemCopyBuffer);
            GUIUtility.systemCopyBuffer = "kept";
        }

        [Test]
        public void TheGUIStateReadsBackAsWritten()
        {
            GUI.enabled = false;
            Assert.IsFalse(GUI.enabled);
            GUI.enabled = true;
            GUI.depth = -3;
            Assert.AreEqual(-3, GUI.depth);
            GUI.color = new Color(0.25f, 0.5f, 0.75f, 1);
            Assert.AreEqual(new Color(0.25f, 0.5f, 0.75f, 1), GUI.color);
            GUI.color = Color.white;
            Assert.AreEqual(2.0f, GUISettings.Internal_GetCursorFlashSpeed());
            Assert.IsTrue(GUI.usePageScrollbars);
        }

        [Test]
        public void WindowsThroughTheirCalls()
        {
            var rect = new Rect(10, 20, 100, 50);
            GUI.WindowFunction nothing = id => { };
            var content = new GUIContent();
            Rect back;
            GUI.INTERNAL_CALL_DoWindow(1, ref rect, nothing, content, null, null, false, out back);
            Assert.AreEqual(rect, back);
            Assert.IsFalse(GUIUtility.hasModalWindow);

            var modal = new Rect(0, 0, 30, 30);
            GUI.INTERNAL_CALL_DoModalWindow(2, ref modal, nothing, content, null, null, out back);
            Assert.IsTrue(GUIUtility.hasModalWindow);
            var second = new Rect(5, 6, 7, 8);
            MeshTestSupport.Logged logged = MeshTestSupport.Log(() =>
                GUI.INTERNAL_CALL_DoModalWindow(3, ref second, nothing, content, null, null, out back));
            Assert.AreEqual(second, back, "refused: the rectangle comes back unchanged");
            CollectionAssert.AreEqual(new[] { "You cannot show two modal windows at once" }, logged.errors);
            Rect none;
            GUILayoutUtility.Internal_GetWindowRect(3, out none);
            Assert.AreEqual(new Rect(0, 0, 0, 0), none);

            var moved = new Rect(-200, 0, 50, 50);
            GUILayoutUtility.INTERNAL_CALL_Internal_MoveWindow(1, ref moved);
            Rect bounds;
            GUILayoutUtility.GetWindowsBounds(out bounds);
            Assert.AreEqual(new Rect(-200, 0, 230, 50), bounds, "the modal window's right edge at 30 counts too");
        }

        [Test]
        public void AThrowingWindowFunctionIsLoggedAndUnwound()
        {
            var rect = new Rect(0, 0, 100, 100);
            GUI.WindowFunction throwing = id => { throw new InvalidOperationException("window " + id + " failed"); };
            Rect back;
            NativeGUI.BeginPass(Layout, 5, 5, 0);
            GUI.INTERNAL_CALL_DoWindow(7, ref rect, throwing, new GUIContent(), null, null, false, out back);
            int calls = 0;
            GUI.WindowFunction counting = id => calls++;
            GUI.INTERNAL_CALL_DoWindow(8, ref rect, counting, new GUIContent(), null, null, false, out back);
            NativeLog.BeginCapture();
            string console;
            try
            {
                GUI.Internal_EndWindows();
            }
            finally
            {
                console = NativeLog.EndCapture();
            }
            Assert.AreEqual(1, calls, "the window after the failing one still runs");
            StringAssert.Contains("window 7 failed", console, "the exception is logged");
            Assert.AreEqual(0, GUIUtility.Internal_GetGUIDepth(), "the window's callback was closed");
        }
    }

    // GUI texts and textures through their component calls.
    [TestFixture]
    public class GUIElementBindingTests
    {
        readonly List<Object> m_Made = new List<Object>();

        [TearDown]
        public void DestroyWhatWasMade()
        {
            foreach (Object made in m_Made)
                if (made != null)
                    Object.DestroyImmediate(made);
            m_Made.Clear();
        }

        T Made<T>() where T : Component
        {
            var go = new GameObject(typeof(T).Name);
            m_Made.Add(go);
            go.transform.localScale = Vector3.zero;
            return go.AddComponent<T>();
        }

        [Test]
        public void TextColoursAreClampedBytesAndAlignmentsSixteenBits()
        {
            GUIText text = Made<GUIText>();
            text.color = new Color(2, -1, 0.5f, 1);
            Color read = text.color;
            Assert.AreEqual(1f, read.r);
            Assert.AreEqual(0f, read.g);
            Assert.AreEqual(128f / 255f, read.b, 1e-6f);
            Assert.AreEqual(1f, read.a);
            text.alignment = 65537;
            Assert.AreEqual(1, text.alignment);
            text.alignment = 40000;
            Assert.AreEqual(-25536, text.alignment);
            text.anchor = 65536 + 7;
            Assert.AreEqual(7, text.anchor);
            text.pixelOffset = new Vector2(3, 4);
            Assert.AreEqual(new Vector2(3, 4), text.pixelOffset);
        }

        [Test]
        public void HitTestsAreHalfOpen()
        {
            GUITexture texture = Made<GUITexture>();
            texture.pixelInset = new Rect(10, 20, 30, 40);
            var points = new[]
            {
                new { p = new Vector3(10, 20, 0), inside = true, what = "left and bottom edges" },
                new { p = new Vector3(40, 30, 0), inside = false, what = "the right edge" },
                new { p = new Vector3(20, 60, 0), inside = false, what = "the top edge" },
                new { p = new Vector3(39.5f, 59.5f, 0), inside = true, what = "just inside" },
            };
            foreach (var point in points)
                Assert.AreEqual(point.inside, texture.HitTest(point.p), point.what);
        }

        [Test]
        public void HitTestsUseTheCamerasRectangle()
        {
            GUITexture texture = Made<GUITexture>();
            texture.pixelInset = new Rect(10, 20, 30, 40);
            texture.transform.position = new Vector3(0.5f, 0.5f, 0);
            Camera camera = Made<Camera>();
            camera.rect = new Rect(0.5f, 0, 0.5f, 1);
            // The element's position is a fraction of the camera's pixel size, its inset added in
            // pixels; half the camera's width is not half the whole screen's.
            Rect pixels = camera.pixelRect;
            var withCamera = new Rect(0.5f * pixels.width + 10, 0.5f * pixels.height + 20, 30, 40);
            Assert.AreEqual(withCamera, texture.GetScreenRect(camera));
            Assert.AreNotEqual(withCamera, texture.GetScreenRect());
            var inCamera = new Vector3(withCamera.x + 5, withCamera.y + 5, 0);
            Assert.IsTrue(texture.HitTest(inCamera, camera));
            Assert.IsFalse(texture.HitTest(new Vector3(withCamera.xMax, withCamera.y + 5, 0), camera), "the right edge");
            Assert.AreEqual(4, Font.GetMaxVertsForString(""));
            Assert.AreEqual(44, Font.GetMaxVertsForString("0123456789"));
        }

        [Test]
        public void TheBorderIsACopyUntilSetBack()
        {
            GUITexture texture = Made<GUITexture>();
            RectOffset border = texture.border;
            border.left = 5;
            Assert.AreEqual(0, texture.border.left, "the texture kept its border");
            texture.border = border;
            Assert.AreEqual(5, texture.border.left);
            var error = Assert.Throws<NullReferenceException>(() => texture.border = null);
            Assert.AreEqual("GetRef", error.Message);
        }

        [Test]
        public void TypedGettersFindTheirElementKind()
        {
            GUIText text = Made<GUIText>();
            GUITexture texture = Made<GUITexture>();
            var cases = new[]
            {
                new { from = (Component)text, element = (GUIElement)text, guiText = text, guiTexture = (GUITexture)null, what = "a text" },
                new { from = (Component)texture, element = (GUIElement)texture, guiText = (GUIText)null, guiTexture = texture, what = "a texture" },
                new { from = (Component)text.transform, element = (GUIElement)text, guiText = text, guiTexture = (GUITexture)null, what = "a text's transform" },
            };
            foreach (var c in cases)
            {
                Assert.AreSame(c.element, c.from.guiElement, c.what);
                Assert.AreSame(c.guiText, c.from.guiText, c.what);
                Assert.AreSame(c.guiTexture, c.from.guiTexture, c.what);
                Assert.AreSame(c.element, c.from.gameObject.guiElement, c.what + " (game object)");
                Assert.AreSame(c.guiText, c.from.gameObject.guiText, c.what + " (game object)");
            }
        }

        [Test]
        public void AMissingReceiverRaisesWithAnEmptyMessage()
        {
            GUIText text = Made<GUIText>();
            Object.DestroyImmediate(text);
            var error = Assert.Throws<NullReferenceException>(() => { string unused = text.text; });
            Assert.AreEqual("", error.Message);
        }
    }

    // Text laid out into UI geometry.
    [TestFixture]
    public class TextGeneratorBindingTests
    {
        const string kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

        [Test]
        public void CopiesStopAtTheShorterOfArrayAndOutput()
        {
            Font font = NativeFonts.MakeDynamicFont(kDejaVuSans, 16);
            try
            {
                var generator = new TextGenerator();
                var extents = new Vector2(500, 100);
                var pivot = new Vector2(0, 0);
                var white = Color.white;
                Assert.IsTrue(TextGenerator.INTERNAL_CALL_Populate_Internal(generator, "abc", font, ref white, 16, 0, false, 0, 0,
                                                                             ref extents, ref pivot));
                int count = generator.vertexCount;
                Assert.Greater(count, 4);
                var few = new UIVertex[count - 4];
                Assert.AreEqual(count - 4, generator.GetVerts(few));
                var many = new UIVertex[count + 4];
                var marker = new UIVertex { uv = new Vector2(-7, -7) };
                many[count] = marker;
                Assert.AreEqual(count, generator.GetVerts(many));
                Assert.AreEqual(marker.uv, many[count].uv, "the rest untouched");
                Assert.AreEqual(1, generator.GetLines(new UILineInfo[4]));

                Assert.IsFalse(TextGenerator.INTERNAL_CALL_Populate_Internal(generator, "abc", null, ref white, 16, 0, false, 0, 0,
                                                                              ref extents, ref pivot));
                Assert.AreEqual(0, generator.vertexCount, "nothing counts while the last population failed");

                generator.Dispose();
                var error = Assert.Throws<NullReferenceException>(() => { int unused = generator.vertexCount; });
                Assert.AreEqual("GetRef", error.Message);
                generator.Dispose();
            }
            finally
            {
                Object.DestroyImmediate(font);
            }
        }

        [Test]
        public void NullFontNamesReadAsEmpty()
        {
            Font font = NativeFonts.MakeDynamicFont(kDejaVuSans, 16);
            try
            {
                font.fontNames = new string[] { null, "DejaVu Sans" };
                CollectionAssert.AreEqual(new[] { "", "DejaVu Sans" }, font.fontNames);
            }
            finally
            {
                Object.DestroyImmediate(font);
            }
        }
    }
}

namespace OrbelEngine.Tests
{
    class StyledBehaviour : MonoBehaviour
    {
        public GUIStyle style = new GUIStyle();
        public RectOffset offsets = new RectOffset();
        public GUIStyle[] more;
    }

    // Script fields holding styles and offsets store their native records.
    [TestFixture]
    public class GUIStyleFieldTests
    {
        [Test]
        public void AnInstantiatedBehaviourGetsItsOwnCopiesOfItsStyles()
        {
            var source = new GameObject("Styled");
            try
            {
                StyledBehaviour styled = source.AddComponent<StyledBehaviour>();
                var red = new Color(1, 0, 0, 1);
                styled.style.name = "panel";
                styled.style.fontSize = 13;
                styled.style.GetState(1).textColor = red;
                styled.style.GetOffset(1).top = 6;
                styled.offsets.left = 7;
                var extra = new GUIStyle();
                extra.name = "extra";
                styled.more = new[] { extra };

                var clone = (GameObject)Object.Instantiate(source);
                try
                {
                    StyledBehaviour copy = clone.GetComponent<StyledBehaviour>();
                    Assert.AreNotSame(styled.style, copy.style);
                    Assert.AreEqual("panel", copy.style.name);
                    Assert.AreEqual(13, copy.style.fontSize);
                    Assert.AreEqual(red, copy.style.GetState(1).textColor);
                    Assert.AreEqual(6, copy.style.GetOffset(1).top, "margin");
                    Assert.AreEqual(7, copy.offsets.left);
                    Assert.AreEqual(1, copy.more.Length);
                    Assert.AreEqual("extra", copy.more[0].name);
                    copy.style.name = "changed";
                    Assert.AreEqual("panel", styled.style.name, "the copy has its own record");
                }
                finally
                {
                    Object.DestroyImmediate(clone);
                }
            }
            finally
            {
                Object.DestroyImmediate(source);
            }
        }
    }

    // The engine's default skin, loaded from the data builder's built-in resources through the
    // script serializer: its styles keep their images, offsets and packed flags.
    [TestFixture]
    public class BuiltinSkinTests
    {
        [TearDown]
        public void RestoreResources()
        {
            NativeResources.ClearResources();
        }

        [Test]
        public void TheDefaultSkinIsTheBuiltinSkinWithItsStylesImages()
        {
            NativeResources.UseDemoBuiltinResources();
            GUISkin skin = GUIUtility.Internal_GetBuiltinSkin(0);
            Assert.IsNotNull(skin);
            Assert.AreSame(skin, GUIUtility.Internal_GetDefaultSkin(0));
            Assert.AreEqual("GameSkin", skin.name);
            Assert.IsNotNull(skin.m_Font, "the built-in font");

            var backgrounds = new[]
            {
                new { style = skin.m_button, state = 0, image = "button" },
                new { style = skin.m_button, state = 1, image = "button hover" },
                new { style = skin.m_button, state = 4, image = "button on" },
                new { style = skin.m_toggle, state = 6, image = "toggle on active" },
                new { style = skin.m_window, state = 0, image = "window" },
                new { style = skin.m_horizontalSliderThumb, state = 1, image = "slidert humb hover" },
                new { style = skin.m_verticalScrollbarThumb, state = 0, image = "vertical scrollbar thumb" },
                new { style = skin.m_label, state = 0, image = (string)null },
            };
            foreach (var c in backgrounds)
            {
                Texture2D image = c.style.GetState(c.state).GetBackgroundInternal();
                Assert.AreEqual(c.image, image == null ? null : image.name, c.style.name + " state " + c.state);
            }
            Assert.AreEqual("button", skin.m_button.name);
            RectOffset border = skin.m_button.GetOffset(0);
            Assert.AreEqual(new[] { 6, 6, 6, 4 }, new[] { border.left, border.right, border.top, border.bottom });
            Assert.AreEqual(20, skin.m_window.GetOffset(2).top, "the window's padding leaves room for its title");
            Assert.AreEqual(4, skin.m_button.alignment, "middle centre");
            Assert.IsTrue(skin.m_label.wordWrap);
            Assert.AreEqual(1, skin.m_textField.clipping);
            Assert.IsFalse(skin.m_verticalScrollbar.stretchWidth);
            Assert.IsTrue(skin.m_verticalScrollbar.stretchHeight);
            Assert.AreEqual(15f, skin.m_verticalScrollbar.fixedWidth);
            Assert.AreEqual(0, skin.m_CustomStyles.Length);
            Assert.IsTrue(skin.m_Settings.m_TripleClickSelectsLine);
            Assert.AreEqual(-1f, skin.m_Settings.m_CursorFlashSpeed);
            Assert.AreEqual(new Color(0.5f, 0.5f, 1f, 1f), skin.m_Settings.m_SelectionColor);
        }
    }
}
