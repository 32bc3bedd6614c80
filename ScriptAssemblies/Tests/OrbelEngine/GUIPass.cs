using System;
using NUnit.Framework;

namespace OrbelEngine.Tests
{
    // Runs GUI code in a real GUI callback, opened as the script host opens a script's: the
    // native callback over a test ID list, then BeginGUI, the code, and EndGUI (or
    // EndGUIFromException when it threw; an exception it does not take is rethrown).
    public static class GUIPass
    {
        public static void Run(EventType type, Vector2 mouse, Action onGUI)
        {
            Run(type, mouse, 0, '\0', onGUI);
        }

        public static void Run(EventType type, Vector2 mouse, int list, char character, Action onGUI)
        {
            NativeGUI.OpenCallback((int)type, mouse.x, mouse.y, character, list);
            try
            {
                GUIUtility.BeginGUI(0, 5000 + list, 1);
                try
                {
                    onGUI();
                }
                catch (Exception e)
                {
                    if (!GUIUtility.EndGUIFromException(e))
                        throw;
                    return;
                }
                GUIUtility.EndGUI(1);
            }
            finally
            {
                NativeGUI.CloseCallback();
            }
        }

        // The same code through the events of a click at the point: down, up, then a repaint.
        public static void Click(Vector2 at, Action onGUI)
        {
            Run(EventType.MouseDown, at, onGUI);
            Run(EventType.MouseUp, at, onGUI);
        }
    }

    // Fixtures whose GUI passes draw with the built-in skin, each test from a clean GUI state.
    public abstract class GUIPassFixture
    {
        protected static readonly Vector2 Away = new Vector2(-100, -100);

        [SetUp]
        public void UseTheBuiltinSkin()
        {
            NativeResources.UseDemoBuiltinResources();
        }

        [TearDown]
        public void ResetGUI()
        {
            NativeGUI.Reset();
            NativeResources.ClearResources();
        }
    }
}
