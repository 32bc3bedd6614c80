using System.Collections.Generic;
using NUnit.Framework;
using OrbelEngine;
using OrbelEngine.Tests;

namespace WidgetToolkit.Tests
{
    public class ShortcutRecorder : MonoBehaviour
    {
        public readonly List<string> heard = new List<string>();
        void OnPressChanged(bool pressed) { heard.Add("press " + pressed); }
        void OnClicked() { heard.Add("click"); }
    }

    // Sprite buttons driven by the hover and press notifications; key shortcuts driven by key
    // lines of the scripted input on the player loop.
    [TestFixture]
    public class SpriteButtonAndShortcutTests : ToolkitScene
    {
        [TearDown]
        public void ResetEventState()
        {
            Assert.AreEqual("", NativeInput.Play(""));
            UICamera.activePointer = null;
            UICamera.focusTarget = null;
            UICamera.pendingFocusTarget = null;
            UICamera.rayHitObject = null;
            UICamera.inputScheme = UIInputScheme.Mouse;
            UICamera.textInputFocused = false;
        }

        UISpriteButton MakeSpriteButton()
        {
            UISpriteAtlas atlas = Make("Atlas").AddComponent<UISpriteAtlas>();
            atlas.SetMaterial(MakeWhiteMaterial("Atlas"));
            foreach (string n in new[] { "up", "over", "down", "off" })
            {
                var d = new UISpriteData { name = n };
                d.AssignRect(0, 0, 10, 6);
                atlas.sprites.Add(d);
            }
            GameObject go = MakeInPanel("Button");
            go.AddComponent<BoxCollider>();
            go.SetActive(false);
            UIAtlasSprite sprite = Make("Image", go).AddComponent<UIAtlasSprite>();
            sprite.SetAtlas(atlas);
            sprite.SetSpriteName("up");
            UISpriteButton button = go.AddComponent<UISpriteButton>();
            button.normalSprite = "up";
            button.hoverSprite = "over";
            button.pressedSprite = "down";
            button.disabledSprite = "off";
            go.SetActive(true);
            return button;
        }

        [Test]
        public void SpritesFollowHoverPressAndTheCollider()
        {
            UISpriteButton button = MakeSpriteButton();
            GameObject go = button.gameObject;
            Assert.IsNotNull(button.target, "found in the children");
            go.SendMessage("OnHoverChanged", true);
            Assert.AreEqual("over", button.target.spriteName);
            go.SendMessage("OnPressChanged", true);
            Assert.AreEqual("down", button.target.spriteName);
            go.SendMessage("OnPressChanged", false);
            Assert.AreEqual("up", button.target.spriteName, "released, not highlighted");

            button.SetEnabled(false);
            Assert.AreEqual("off", button.target.spriteName);
            go.SendMessage("OnHoverChanged", true);
            Assert.AreEqual("off", button.target.spriteName, "hover on a disabled button changes nothing");
            go.SendMessage("OnPressChanged", true);
            Assert.AreEqual("down", button.target.spriteName, "a press still shows");

            button.SetEnabled(true);
            button.SetSprite("missing");
            Assert.AreEqual("up", button.target.spriteName, "a name the atlas lacks keeps the shown sprite");
        }

        ShortcutRecorder MakeShortcut(KeyCode key, UIKeyShortcut.Modifier modifier, UIKeyShortcut.Action action)
        {
            GameObject go = Make("Shortcut");
            ShortcutRecorder recorder = go.AddComponent<ShortcutRecorder>();
            UIKeyShortcut shortcut = go.AddComponent<UIKeyShortcut>();
            shortcut.keyCode = key;
            shortcut.modifier = modifier;
            shortcut.action = action;
            return recorder;
        }

        [Test]
        public void ShortcutsByActionAndModifier()
        {
            // Each row: key, modifier, the scripted key lines, and what the object heard.
            var cases = new[]
            {
                new { key = KeyCode.A, modifier = UIKeyShortcut.Modifier.None,
                      input = "frame 0 key down a\nframe 3 key up a\n", heard = new[] { "press True", "press False", "click" } },
                new { key = KeyCode.A, modifier = UIKeyShortcut.Modifier.Control,
                      input = "frame 0 key down a\nframe 3 key up a\n", heard = new string[0] },
                new { key = KeyCode.A, modifier = UIKeyShortcut.Modifier.Control,
                      input = "frame 0 key down left ctrl\nframe 1 key down a\nframe 3 key up a\n", heard = new[] { "press True", "press False", "click" } },
                new { key = KeyCode.A, modifier = UIKeyShortcut.Modifier.Shift,
                      input = "frame 0 key down right shift\nframe 1 key down a\nframe 3 key up a\n", heard = new[] { "press True", "press False", "click" } },
                new { key = KeyCode.A, modifier = UIKeyShortcut.Modifier.Alt,
                      input = "frame 0 key down left shift\nframe 1 key down a\nframe 3 key up a\n", heard = new string[0] },
                // A release without a press this component saw sends no click.
                new { key = KeyCode.A, modifier = UIKeyShortcut.Modifier.Shift,
                      input = "frame 0 key down a\nframe 1 key down left shift\nframe 3 key up a\n", heard = new[] { "press False" } },
                new { key = (KeyCode)9999, modifier = UIKeyShortcut.Modifier.None,
                      input = "frame 0 key down a\nframe 3 key up a\n", heard = new string[0] },
            };
            foreach (var c in cases)
            {
                ShortcutRecorder recorder = MakeShortcut(c.key, c.modifier, UIKeyShortcut.Action.PressAndClick);
                NativePlayer.Step(1);
                Assert.AreEqual("", NativeInput.Play(c.input));
                NativePlayer.Step(6);
                CollectionAssert.AreEqual(c.heard, recorder.heard, c.modifier + ": " + c.input);
                OrbelEngine.Object.DestroyImmediate(recorder.gameObject);
                Assert.AreEqual("", NativeInput.Play(""));
                NativePlayer.Step(1);
            }
        }

        [Test]
        public void SelectOnReleaseButNotWhileATextFieldHasTheKeys()
        {
            ShortcutRecorder plain = MakeShortcut(KeyCode.B, UIKeyShortcut.Modifier.None, UIKeyShortcut.Action.Select);
            NativePlayer.Step(1);
            Assert.AreEqual("", NativeInput.Play("frame 0 key down b\nframe 2 key up b\n"));
            NativePlayer.Step(1);
            Assert.IsNull(UICamera.pendingFocusTarget, "not on the press");
            NativePlayer.Step(4);
            Assert.AreSame(plain.gameObject, UICamera.focusTarget ?? UICamera.pendingFocusTarget);
            CollectionAssert.IsEmpty(plain.heard);

            // Press-and-click does nothing while a text field has the keyboard.
            UICamera.focusTarget = null;
            UICamera.pendingFocusTarget = null;
            ShortcutRecorder click = MakeShortcut(KeyCode.C, UIKeyShortcut.Modifier.None, UIKeyShortcut.Action.PressAndClick);
            UICamera.textInputFocused = true;
            NativePlayer.Step(1);
            Assert.AreEqual("", NativeInput.Play("frame 0 key down c\nframe 2 key up c\n"));
            NativePlayer.Step(5);
            CollectionAssert.IsEmpty(click.heard);
        }

        [Test]
        public void TheKeyThatSubmittedATextFieldDoesNotSelectItOnRelease()
        {
            // A Select shortcut on Return, on a text field: Return submits the field (the event
            // system's current key is Return as the field submits). Each row: the key current at
            // the submission (0: no submission), whether the release selects the field.
            GameObject field = MakeInPanel("Field");
            UITextInput input = field.AddComponent<UITextInput>();
            UIKeyShortcut shortcut = field.AddComponent<UIKeyShortcut>();
            shortcut.keyCode = KeyCode.Return;
            shortcut.action = UIKeyShortcut.Action.Select;
            NativePlayer.Step(1);
            Assert.IsTrue(shortcut.isInput);
            int[,] cases = { { (int)KeyCode.Return, 0 }, { 0, 1 }, { (int)KeyCode.Tab, 1 } };
            for (int row = 0; row < cases.GetLength(0); ++row)
            {
                UICamera.focusTarget = null;
                UICamera.pendingFocusTarget = null;
                Assert.AreEqual("", NativeInput.Play("frame 0 key down return\nframe 2 key up return\n"));
                NativePlayer.Step(1);
                if (cases[row, 0] != 0)
                {
                    UICamera.activeKey = cases[row, 0];
                    input.Submit();
                    UICamera.activeKey = 0;
                }
                NativePlayer.Step(4);
                bool selected = (UICamera.focusTarget ?? UICamera.pendingFocusTarget) == field;
                Assert.AreEqual(cases[row, 1] == 1, selected, "row " + row);
                Assert.IsFalse(shortcut.ignoreNextRelease, "row " + row + ": only the one release is ignored");
            }
        }
    }
}
