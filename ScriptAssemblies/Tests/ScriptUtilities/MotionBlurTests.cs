using System.Collections.Generic;
using NUnit.Framework;
using OrbelEngine;
using OrbelEngine.Tests;
using Object = OrbelEngine.Object;

namespace ScriptUtilities.Tests
{
    // The camera motion blur over pictures with a laid-in depth: the camera turned between the
    // remembered frame and this one, the result read back.
    [TestFixture]
    [Category("Device")]
    public class MotionBlurTests : DepthEffectScene
    {
        const string kAuxName = "MotionBlur Velocities of Motion Camera (hidden)";

        static RenderTextureFormat VelocityFormat()
        {
            return (RenderTextureFormat)(SystemInfo.SupportsRenderTextureFormat((RenderTextureFormat)13) ? 13 : 2);
        }

        MotionBlurEffect Motion(Camera cam)
        {
            var motion = cam.gameObject.AddComponent<MotionBlurEffect>();
            motion.motionShader = EffectShader("MotionBlur.shader");
            motion.velocityReplacementShader = EffectShader("MotionVelocityStill.shader");
            Frames(1);
            return motion;
        }

        // Pixels of row y strictly between black and white: the width of an edge's smear.
        static int Between(RenderTexture target, int y)
        {
            Color32[] pixels = RendererTestSupport.ReadBack(target);
            int count = 0;
            for (int x = 0; x < target.width; ++x)
            {
                int r = pixels[y * target.width + x].r;
                if (r > 25 && r < 230)
                    ++count;
            }
            return count;
        }

        // A vertical edge seen by a still camera stays sharp; turned 5 degrees about the world's
        // up axis since the remembered frame, the camera smears it sideways, through each filter:
        // the reconstruction (2, and 3 without the compute level), the camera-motion vector (0)
        // and the local blur (any other).
        [Test]
        public void TurningSmearsAVerticalEdgeAndStillLeavesItSharp()
        {
            Camera cam = DepthCamera("Motion Camera");
            MotionBlurEffect motion = Motion(cam);
            LayDepth(cam, 128, 32, 0, 0.1f, 0.1f);
            Assert.IsTrue(motion.effectSupported, "depth and half-float formats");
            foreach (int mode in new[] { 2, 3, 0, 1 })
            {
                motion.blurMode = mode;
                cam.transform.rotation = Quaternion.identity;
                RenderTexture still = Target(128, 32);
                // The first frame remembers the camera as it is.
                motion.OnRenderImage(Picture(128, 32, Color.black, Color.white), still);
                motion.OnRenderImage(Picture(128, 32, Color.black, Color.white), still);
                Assert.LessOrEqual(Between(still, 16), 1, "filter " + mode + ": still");
                cam.transform.rotation = Quaternion.Euler(0, 5, 0);
                RenderTexture turned = Target(128, 32);
                motion.OnRenderImage(Picture(128, 32, Color.black, Color.white), turned);
                Assert.GreaterOrEqual(Between(turned, 16), 3, "filter " + mode + ": turned");
                Near(Color.black, At(turned, 4, 16), "filter " + mode + ": far left");
                Near(Color.white, At(turned, 124, 16), "filter " + mode + ": far right");
                Frames(1);
            }
            // A level camera turned about the world up: no change of its up vector (x), the turn
            // across (y) as 5 / 60 of the field of view times 0.75 of the width, nothing up (z).
            Close(new Vector4(0, 5.0f / 60 * 128 * 0.75f, 0, 0), motion.motionMaterial.GetVector(EffectProperties.PackedBlurVector), 0.05f,
                  "filter 0's vector");
        }

        // 1280 x 720 with divisor 1 and cap 8: tiles of 160 x 90 and a largest velocity of 8. The
        // cap is at least 2, and at most 10 for filter 2 and filter 3's fallback; others keep it.
        // A divisor below 1 counts as 1; velocities below 0.00025 pass as that.
        [Test]
        public void TilesFollowTheFrameAndTheCap()
        {
            Camera cam = DepthCamera("Motion Camera");
            MotionBlurEffect motion = Motion(cam);
            LayDepth(cam, 16, 16, 8, 0.1f, 0.1f);
            motion.velocityFloor = 0;
            RenderTextureFormat format = VelocityFormat();
            foreach (var row in new[] { new { mode = 2, cap = 8.0f, divisor = 1, w = 1280, h = 720, keptCap = 8.0f, tileW = 160, tileH = 90, maxVel = 8 },
                                        new { mode = 2, cap = 1.0f, divisor = 1, w = 96, h = 40, keptCap = 2.0f, tileW = 48, tileH = 20, maxVel = 2 },
                                        new { mode = 2, cap = 25.0f, divisor = 0, w = 200, h = 41, keptCap = 10.0f, tileW = 20, tileH = 5, maxVel = 10 },
                                        new { mode = 3, cap = 25.0f, divisor = -1, w = 210, h = 41, keptCap = 10.0f, tileW = 21, tileH = 5, maxVel = 10 },
                                        new { mode = 0, cap = 25.0f, divisor = 1, w = 250, h = 51, keptCap = 25.0f, tileW = 10, tileH = 3, maxVel = 25 },
                                        new { mode = 1, cap = 25.0f, divisor = 1, w = 275, h = 51, keptCap = 25.0f, tileW = 11, tileH = 3, maxVel = 25 },
                                        new { mode = 2, cap = 8.0f, divisor = 3, w = 1280, h = 720, keptCap = 8.0f, tileW = 54, tileH = 30, maxVel = 7 } })
            {
                motion.blurMode = row.mode;
                motion.velocityCap = row.cap;
                motion.velocityDivisor = row.divisor;
                string what = "filter " + row.mode + ", cap " + row.cap + ", divisor " + row.divisor + ", " + row.w + " x " + row.h;
                motion.OnRenderImage(Picture(row.w, row.h, Color.grey), Target(row.w, row.h));
                Assert.AreEqual(row.keptCap, motion.velocityCap, what + ": stored cap");
                Assert.AreEqual(2, PoolCount(row.tileW, row.tileH, format), what + ": tile and neighbourhood");
                Assert.AreEqual((float)row.maxVel, motion.motionMaterial.GetFloat(EffectProperties.MaxVelocity), what + ": largest velocity");
                Assert.AreEqual(row.divisor, motion.velocityDivisor, what + ": the divisor is left as set");
            }
            Assert.AreEqual(0.00025f, motion.motionMaterial.GetFloat(EffectProperties.MinVelocity), "the least floor");
            Assert.IsNull(motion.jitterTexture, "ran without a jitter texture");
        }

        // The velocities go into the two-channel half-float format (13) where the device renders
        // it, else into the four-channel one (2); the tiles take the same format.
        [Test]
        public void VelocitiesTakeTheTwoChannelFormatWhereRenderable()
        {
            Camera cam = DepthCamera("Motion Camera");
            MotionBlurEffect motion = Motion(cam);
            LayDepth(cam, 16, 16, 8, 0.1f, 0.1f);
            foreach (bool twoChannel in new[] { true, false })
            {
                NativeCameras.OverrideRenderTextureFormat(13, twoChannel);
                int w = twoChannel ? 91 : 99, tiles = twoChannel ? 12 : 13;
                var format = (RenderTextureFormat)(twoChannel ? 13 : 2);
                Assert.AreEqual(0, PoolCount(tiles, 4, format), "none before");
                motion.OnRenderImage(Picture(w, 29, Color.grey), Target(w, 29));
                Assert.AreEqual(1, PoolCount(w, 29, format), "format 13 renderable: " + twoChannel);
                Assert.AreEqual(2, PoolCount(tiles, 4, format), "tiles, format 13 renderable: " + twoChannel);
            }
        }

        // Filter 3 runs the compute-level material only on a device with the level: below it the
        // material is never made and filter 2 runs; with the level forced the sample count is
        // made odd (16 to 17, 17 stays) and stored, and the material's three passes draw.
        [Test]
        public void FilterThreeNeedsTheComputeLevel()
        {
            Camera cam = DepthCamera("Motion Camera");
            MotionBlurEffect motion = Motion(cam);
            motion.computeLevelShader = FixtureShader("Tests/MotionLevel", "gl_FragColor = vec4 (0.1, 0.0, 0.0, 1.0);",
                                                      "gl_FragColor = vec4 (0.2, 0.0, 0.0, 1.0);", "gl_FragColor = vec4 (0.0, 0.6, 0.0, 1.0);");
            LayDepth(cam, 16, 16, 8, 0.1f, 0.1f);
            motion.blurMode = 3;
            motion.gatherSamples = 16;
            RenderTexture destination = Target(48, 24);
            motion.OnRenderImage(Picture(48, 24, Color.grey), destination);
            Assert.IsNull(motion.computeLevelMaterial, "not below the level");
            Assert.AreEqual(16, motion.gatherSamples, "filter 2 ran: left as set");
            AllNear(destination, Color.grey, "a still camera through filter 2");
            NativeCameras.OverrideEffectCaps(true, true, 50, true, true, true);
            foreach (var row in new[] { new { samples = 16, kept = 17 }, new { samples = 17, kept = 17 }, new { samples = 0, kept = 1 } })
            {
                motion.gatherSamples = row.samples;
                motion.OnRenderImage(Picture(48, 24, Color.grey), destination);
                Assert.IsNotNull(motion.computeLevelMaterial);
                Assert.AreEqual(row.kept, motion.gatherSamples, "samples " + row.samples);
                Assert.AreEqual((float)row.kept, motion.computeLevelMaterial.GetFloat(EffectProperties.SampleCount), "samples " + row.samples);
                AllNear(destination, new Color(0, 0.6f, 0), "the level's last pass");
            }
        }

        // Layer mask 0 never makes the auxiliary camera. With layers it makes a hidden object of
        // its own with a disabled camera that clears nothing and renders no depth, and keeps
        // taking that one over by name; a user's object of that name is not taken and survives the
        // effect's switching off, which destroys the effect's own.
        [Test]
        public void TheAuxiliaryCameraIsTheEffectsOwn()
        {
            Camera cam = DepthCamera("Motion Camera");
            MotionBlurEffect motion = Motion(cam);
            LayDepth(cam, 16, 16, 8, 0.1f, 0.1f);
            motion.OnRenderImage(Picture(32, 16, Color.grey), Target(32, 16));
            Assert.IsNull(motion.auxCameraObject, "layer mask 0");
            Assert.IsNull(GameObject.Find(kAuxName), "layer mask 0");

            motion.ownMotionLayers = 1 << 9;
            motion.OnRenderImage(Picture(32, 16, Color.grey), Target(32, 16));
            GameObject made = motion.auxCameraObject;
            Assert.IsNotNull(made);
            Keep(made);
            Assert.AreEqual(kAuxName, made.name);
            Assert.AreEqual(4, made.hideFlags);
            Camera aux = made.GetComponent<Camera>();
            Assert.IsFalse(aux.enabled);
            Assert.AreEqual(CameraClearFlags.Nothing, aux.clearFlags);
            Assert.AreEqual(DepthTextureMode.None, aux.depthTextureMode);
            Assert.AreEqual(1 << 9, aux.cullingMask);
            motion.auxCameraObject = null;
            motion.OnRenderImage(Picture(32, 16, Color.grey), Target(32, 16));
            Assert.AreSame(made, motion.auxCameraObject, "its own object taken over by name");
            motion.enabled = false;
            Assert.IsTrue(made == null, "destroyed with the effect's switching off");

            GameObject user = Make(kAuxName);
            user.AddComponent<Camera>().enabled = false;
            motion.enabled = true;
            motion.OnRenderImage(Picture(32, 16, Color.grey), Target(32, 16));
            Assert.IsNotNull(motion.auxCameraObject);
            Keep(motion.auxCameraObject);
            Assert.AreNotSame(user, motion.auxCameraObject, "the user's object is not taken");
            motion.enabled = false;
            Assert.IsFalse(user == null, "the user's object survives");
            Assert.AreEqual(0, user.hideFlags, "and is not hidden");
        }

        // An object's own motion under a still camera, shown through the velocity display (red
        // the sideways speed over 8 pixels): a 2 x 2 quad on layer 9, 5 in front of the camera
        // (field of view 60 over 64 pixels: 32 / (5 tan 30) pixels a unit), moved half a unit
        // sideways since the frame its matrix was kept, carries 5.54 pixels of velocity over its
        // own place and leaves the rest still. It has none when it stays put, nor in its first
        // frame drawn or its first after being enabled again, wherever it moved before.
        [Test]
        public void AMovingObjectCarriesItsOwnVelocity()
        {
            Camera cam = DepthCamera("Motion Camera");
            MotionBlurEffect motion = Motion(cam);
            motion.velocityReplacementShader = EffectShader("MotionVelocityOwn.shader");
            motion.ownMotionLayers = 1 << 9;
            motion.displayVelocity = true;
            LayDepth(cam, 64, 64, 0, 0.5f, 0.5f);
            GameObject mover = Make("Mover");
            mover.layer = 9;
            mover.AddComponent<MeshFilter>().sharedMesh = Keep(RendererTestSupport.Quad("Mover"));
            MeshRenderer renderer = mover.AddComponent<MeshRenderer>();
            renderer.sharedMaterial = Flat("Mover", Color.white);
            Keep(motion.GetAuxCamera().gameObject);
            float pixelsPerUnit = 32 / (5 * (float)System.Math.Tan(System.Math.PI / 6));
            float moved = 0.5f * pixelsPerUnit / 8;
            System.Func<RenderTexture> shown = () =>
            {
                RenderTexture destination = Target(64, 64);
                motion.OnRenderImage(Picture(64, 64, Color.grey), destination);
                return destination;
            };

            mover.transform.position = new Vector3(-3, 0, 5);
            Frames(1);
            mover.transform.position = new Vector3(0, 0, 5);
            AllNear(shown(), Color.black, "the first frame drawn");
            Frames(1);
            mover.transform.position = new Vector3(0.5f, 0, 5);
            RenderTexture moving = shown();
            // Now over x 32 + 5.5 +- 11.1 and y 32 +- 11.1.
            foreach (int x in new[] { 30, 38, 46 })
                Near(new Color(moved, 0, 0), At(moving, x, 32), "moving, at " + x);
            Near(Color.black, At(moving, 38, 52), "above it");
            Near(Color.black, At(moving, 10, 32), "beside it");
            Frames(1);
            AllNear(shown(), Color.black, "still");

            renderer.enabled = false;
            Frames(1);
            mover.transform.position = new Vector3(-0.5f, 0, 5);
            renderer.enabled = true;
            Frames(1);
            mover.transform.position = new Vector3(0, 0, 5);
            AllNear(shown(), Color.black, "the first frame after being enabled again");
            Frames(1);
            mover.transform.position = new Vector3(0, 0.5f, 5);
            Near(new Color(0, moved, 0), At(shown(), 32, 38), "moving up");
        }

        // Without the depth or the half-float format the effect switches itself off and copies.
        [Test]
        public void WithoutItsFormatsTheFrameIsCopied()
        {
            foreach (var row in new[] { new { depth = false, hdr = true }, new { depth = true, hdr = false } })
            {
                Camera cam = DepthCamera("Motion Camera");
                MotionBlurEffect motion = Motion(cam);
                NativeCameras.OverrideEffectCaps(true, true, 20, false, row.depth, row.hdr);
                RenderTexture destination = Target(32, 16);
                var warnings = new List<string>();
                Logged(() => motion.OnRenderImage(Picture(32, 16, Color.red, Color.blue), destination), warnings);
                string what = "depth " + row.depth + ", half float " + row.hdr;
                Assert.IsFalse(motion.effectSupported, what);
                Near(Color.red, At(destination, 3, 8), what + ": copied");
                Near(Color.blue, At(destination, 28, 8), what + ": copied");
                NativeCameras.RestoreCaps();
            }
        }
    }
}
