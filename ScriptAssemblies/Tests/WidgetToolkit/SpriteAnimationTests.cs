using System.Collections.Generic;
using NUnit.Framework;
using OrbelEngine;
using OrbelEngine.Tests;

namespace WidgetToolkit.Tests
{
    // Engine-sprite widgets and the two frame animations: atlas sprite frames by name prefix and
    // engine sprites cycled on a sprite renderer or widget.
    [TestFixture]
    public class SpriteAnimationTests : ToolkitScene
    {
        // The clock's first two frames after a reset leave the unscaled time at 0 and the third
        // catches up on them: from the fourth on each frame is 0.02 s.
        [SetUp]
        public void RunTheClock()
        {
            for (int i = 0; i < 3; ++i)
                Frame();
        }

        UIAtlasSprite MakeAnimatedSprite(out UISpriteFrames frames, params string[] names)
        {
            UISpriteAtlas atlas = Make("Atlas").AddComponent<UISpriteAtlas>();
            foreach (string n in names)
                atlas.sprites.Add(new UISpriteData { name = n, width = 4, height = 4 });
            GameObject go = MakeInPanel("Animated");
            UIAtlasSprite sprite = go.AddComponent<UIAtlasSprite>();
            sprite.atlas = atlas;
            sprite.spriteName = "Other";
            frames = go.AddComponent<UISpriteFrames>();
            frames.framePrefix = "Spin";
            return sprite;
        }

        [Test]
        public void AtlasFramesPlayInStringOrderOneFramePerStall()
        {
            UISpriteFrames frames;
            UIAtlasSprite sprite = MakeAnimatedSprite(out frames, "Spin2", "Other", "Spin10", "Spin1");
            Frame();
            CollectionAssert.AreEqual(new[] { "Spin1", "Spin10", "Spin2" }, frames.frameNames, "string order, not number order");
            Assert.AreSame(sprite, frames.sprite, "found on the same object");
            Assert.AreEqual("Other", sprite.GetImageName(), "nothing switches before a period has passed");

            // 30 frames a second: a 0.1 s stall advances one frame and keeps 0.1 - 1/30 s, so
            // each of the next 0.02 s frames advances again until the surplus is spent.
            frames.elapsed = 0.0f;
            NativePlayer.StepFrameOf(0.1);
            Assert.AreEqual("Spin10", sprite.GetImageName());
            Assert.AreEqual(0.1f - 1.0f / 30.0f, frames.elapsed, 1e-4f);
            var seen = new List<string>();
            for (int i = 0; i < 4; ++i)
            {
                Frame();
                seen.Add(sprite.GetImageName());
            }
            // Surplus 0.0667 + 0.02 -> switch (0.0533 left); 0.0733 -> switch (0.04); 0.06 ->
            // switch (0.0267); 0.0467 -> switch (0.0133), looping past the last frame.
            CollectionAssert.AreEqual(new[] { "Spin2", "Spin1", "Spin10", "Spin2" }, seen);
            Assert.AreEqual(1.0f / 75.0f, frames.elapsed, 1e-4f, "0.0133 s left: the surplus is spent");
            Assert.IsTrue(frames.IsPlaying());
        }

        [Test]
        public void AOneShotAnimationStopsOnItsFirstFrameIndexShowingTheLast()
        {
            UISpriteFrames frames;
            UIAtlasSprite sprite = MakeAnimatedSprite(out frames, "Spin1", "Spin2", "Spin3");
            frames.loop = false;
            frames.playbackRate = 10;
            Frame();
            for (int i = 0; i < 3; ++i)
                NativePlayer.StepFrameOf(0.11);
            Assert.IsFalse(frames.IsPlaying());
            Assert.AreEqual(0, frames.frameIndex);
            Assert.AreEqual("Spin3", sprite.GetImageName(), "the third period ends it on the last frame shown");
            NativePlayer.StepFrameOf(0.11);
            Assert.AreEqual("Spin3", sprite.GetImageName());

            frames.Restart();
            Assert.IsTrue(frames.IsPlaying());
            Assert.AreEqual("Spin1", sprite.GetImageName());

            // The list follows a new prefix at once; one frame never switches, a rate of 0 stops.
            frames.SetFramePrefix("Spin3");
            Assert.AreEqual(1, frames.GetFrameCount());
            NativePlayer.StepFrameOf(0.5);
            Assert.AreEqual("Spin1", sprite.GetImageName(), "a single frame does not play");
            frames.Restart();
            Assert.AreEqual("Spin3", sprite.GetImageName(), "but is shown by Restart");
            frames.SetFramePrefix("");
            Assert.AreEqual(3, frames.GetFrameCount());
            frames.SetPlaybackRate(0);
            NativePlayer.StepFrameOf(0.5);
            Assert.AreEqual("Spin3", sprite.GetImageName(), "rate 0");
        }

        // A sprite of a whole 64 x 64 texture whose packed part, as a packer trims it, is 60 x 50 at
        // (2, 4).
        Sprite MakeTrimmedSprite()
        {
            var texture = Keep(new Texture2D(64, 64, TextureFormat.ARGB32, false));
            Sprite sprite = Keep(Sprite.Create(texture, new Rect(0, 0, 64, 64), new Vector2(0.5f, 0.5f), 100.0f, 0, SpriteMeshType.FullRect));
            Rect packed = new Rect(2, 4, 60, 50);
            NativeRenderers.TrimSprite(sprite, ref packed);
            return sprite;
        }

        UISpriteAssetWidget MakeSpriteWidget(Sprite sprite, int width, int height)
        {
            UISpriteAssetWidget widget = MakeInPanel("Engine Sprite").AddComponent<UISpriteAssetWidget>();
            widget.pivot = UIPivot.BottomLeft;
            widget.width = width;
            widget.height = height;
            widget.engineSprite = sprite;
            return widget;
        }

        [Test]
        public void EngineSpritesReserveTheirTrimmedMargins()
        {
            Sprite sprite = MakeTrimmedSprite();
            Assert.AreEqual(new Vector2(2, 4), sprite.textureRectOffset, "the fixture's packed part");
            UISpriteAssetWidget widget = MakeSpriteWidget(sprite, 64, 64);
            // Insets left 2, bottom 4, right 2, top 10.
            Assert.AreEqual(new Vector4(2, 4, 62, 54), widget.GetContentEdges());
            FilledGeometry g = FilledGeometry.Of(widget);
            Assert.AreEqual(1, g.QuadCount);
            g.AssertQuad(0, 2, 62, 4, 54, 2 / 64f, 62 / 64f, 4 / 64f, 54 / 64f, "the packed part");

            widget.mirror = UIQuadMirror.Both;
            Assert.AreEqual(new Vector4(2, 10, 62, 60), widget.GetContentEdges(), "mirrored: the top inset comes first");
            widget.mirror = UIQuadMirror.None;

            // Sliced by its own border in texels: the inner rectangle is the packed part less it.
            widget.drawMode = UIQuadDrawMode.Sliced;
            widget.SetBorder(new Vector4(5, 5, 5, 5));
            g = FilledGeometry.Of(widget);
            Assert.AreEqual(9, g.QuadCount);
            g.AssertQuad(4, 7, 57, 9, 49, 7 / 64f, 57 / 64f, 9 / 64f, 49 / 64f, "centre");

            widget.drawMode = UIQuadDrawMode.Plain;
            widget.SnapToPixels();
            Assert.AreEqual(64, widget.width, "snapped to the full rectangle");
            Assert.AreEqual(64, widget.height);
        }

        [Test]
        public void ASpriteNotPackedAsARectangleDrawsNothingWithOneError()
        {
            Sprite sprite = MakeTrimmedSprite();
            NativeRenderers.PackSprite(sprite, 0, 0);
            UISpriteAssetWidget widget = MakeSpriteWidget(sprite, 64, 64);
            FilledGeometry g = null;
            string[] errors = Log(() =>
            {
                g = FilledGeometry.Of(widget);
                widget.GetContentEdges();
                FilledGeometry.Of(widget);
            }).errors;
            Assert.AreEqual(0, g.QuadCount);
            Assert.AreEqual(1, errors.Length, string.Join("\n", errors));
            StringAssert.StartsWith(ToolkitTexts.SpriteNotRectanglePacked, errors[0]);

            widget.engineSprite = null;
            Assert.AreEqual(0, FilledGeometry.Of(widget).QuadCount, "no sprite");
        }

        [Test]
        public void PendingSpritesAreTakenAtTheNextFrameAndRefillOnlyOnChange()
        {
            Sprite first = MakeTrimmedSprite(), second = MakeTrimmedSprite();
            UIPanel panel = MakePanel("Panel");
            UISpriteAssetWidget widget = MakeSpriteWidget(first, 64, 64);
            widget.transform.parent = panel.transform;
            int fills = 0;
            widget.onFilled = (w, offset, v, uv, c) => ++fills;
            Frame();
            Frame();
            Assert.AreEqual(1, fills, "drawn once with the default shader");
            Assert.AreEqual(ToolkitTexts.DefaultShader, widget.GetShader().name);

            widget.pendingSprite = first;
            Frame();
            Assert.IsNull(widget.pendingSprite);
            Assert.AreEqual(1, fills, "the sprite already shown does not refill");

            widget.pendingSprite = second;
            Frame();
            Assert.AreSame(second, widget.GetEngineSprite());
            Assert.IsNull(widget.pendingSprite);
            Assert.AreEqual(2, fills);

            // A shader set beside a material is kept for later only.
            widget.SetMaterial(MakeMaterial("Own"));
            widget.IsPremultipliedAlpha();
            Assert.AreEqual(0, widget.premultipliedState);
            widget.SetShader(ToolkitShader("Hidden/Toolkit/Unlit Transparent Colored 1"));
            Assert.AreEqual(0, widget.premultipliedState, "the cache stays");
            Assert.AreEqual(ToolkitTexts.DefaultShader, widget.GetShader().name, "the material's shader draws");
        }

        [Test]
        public void EngineSpriteAnimationsStepBackwardsAndWrapOnWidgetsOrRenderers()
        {
            Sprite a = MakeTrimmedSprite(), b = MakeTrimmedSprite(), c = MakeTrimmedSprite();
            UISpriteAssetWidget widget = MakeSpriteWidget(a, 64, 64);
            UISpriteAssetAnimation onWidget = widget.gameObject.AddComponent<UISpriteAssetAnimation>();
            onWidget.frames = new[] { a, b, c };
            onWidget.playbackRate = -10;

            GameObject rendered = Make("Rendered");
            SpriteRenderer renderer = rendered.AddComponent<SpriteRenderer>();
            UISpriteAssetAnimation onRenderer = rendered.AddComponent<UISpriteAssetAnimation>();
            onRenderer.frames = new[] { a, b, c };
            onRenderer.playbackRate = -10;

            // A negative rate leaves the first frame due at once: from frame 0 back to the last.
            Frame();
            Assert.AreEqual(2, onWidget.frameIndex);
            Assert.AreSame(c, renderer.sprite, "the renderer takes the frame at once");
            Frame();
            Assert.AreSame(c, widget.GetEngineSprite(), "the widget at its next frame");
            var seen = new List<int>();
            for (int i = 0; i < 3; ++i)
            {
                NativePlayer.StepFrameOf(0.11);
                seen.Add(onWidget.frameIndex);
            }
            CollectionAssert.AreEqual(new[] { 1, 0, 2 }, seen);
            Assert.AreSame(c, renderer.sprite);

            // Real time runs on while the game's time stands still; game time does not.
            Time.timeScale = 0.0f;
            onRenderer.useRealTime = false;
            onRenderer.nextFrameTime = Time.time + 0.05f;
            NativePlayer.StepFrameOf(0.11);
            NativePlayer.StepFrameOf(0.11);
            Assert.AreEqual(0, onWidget.frameIndex, "real time");
            Assert.AreEqual(2, onRenderer.frameIndex, "game time stopped");
            Time.timeScale = 1.0f;
        }
    }
}
