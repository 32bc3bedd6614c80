using NUnit.Framework;
using OrbelEngine;

namespace OrbelEngine.Tests
{
    // Webcam textures over scripted cameras, their frames stepped on the camera clock.
    [TestFixture]
    public class WebCamTextureTests
    {
        [SetUp]
        public void Cameras()
        {
            NativeWebCam.SetCameras("Back:back:640x480,1280x720;Back;Front:front:320x240");
        }

        [TearDown]
        public void NoCameras()
        {
            NativeWebCam.SetCameras("");
        }

        [Test]
        public void DevicesAreListedWithUniqueNamesAndFacing()
        {
            WebCamDevice[] devices = WebCamTexture.devices;
            Assert.AreEqual(3, devices.Length);
            Assert.AreEqual("Back", devices[0].name);
            Assert.AreEqual("Back 1", devices[1].name);
            Assert.AreEqual("Front", devices[2].name);
            Assert.IsFalse(devices[0].isFrontFacing);
            Assert.IsTrue(devices[2].isFrontFacing);
        }

        // The six constructors: (name, width, height, fps) as they store them.
        static readonly System.Func<WebCamTexture>[] kConstructors =
        {
            () => new WebCamTexture("Front", 320, 240, 15),
            () => new WebCamTexture("Front", 320, 240),
            () => new WebCamTexture("Front"),
            () => new WebCamTexture(640, 480, 30),
            () => new WebCamTexture(640, 480),
            () => new WebCamTexture(),
        };
        static readonly object[][] kStored =
        {
            new object[] { "Front", 320, 240, 15.0f },
            new object[] { "Front", 320, 240, 0.0f },
            new object[] { "Front", 0, 0, 0.0f },
            new object[] { "Back", 640, 480, 30.0f },
            new object[] { "Back", 640, 480, 0.0f },
            new object[] { "Back", 0, 0, 0.0f },
        };

        [Test]
        public void ConstructorsStoreWhatTheyAreGiven()
        {
            for (int i = 0; i < kConstructors.Length; ++i)
            {
                WebCamTexture texture = kConstructors[i]();
                object[] row = kStored[i];
                // The empty name reads as the first camera's.
                Assert.AreEqual((string)row[0], texture.deviceName, "constructor " + i);
                Assert.AreEqual((int)row[1], texture.requestedWidth);
                Assert.AreEqual((int)row[2], texture.requestedHeight);
                Assert.AreEqual((float)row[3], texture.requestedFPS);
                Assert.IsFalse(texture.isPlaying);
                Assert.IsTrue(texture.isReadable);
                Object.DestroyImmediate(texture);
            }
        }

        [Test]
        public void PixelsAreRefusedWhileTheCameraIsNotRunning()
        {
            WebCamTexture texture = new WebCamTexture("Back", 640, 480);
            NativeLog.BeginCapture();
            Color pixel = texture.GetPixel(0, 0);
            Color32[] pixels = texture.GetPixels32();
            NativeLog.EndCapture();
            Assert.AreEqual(new Color(0, 0, 0, 0), pixel);
            Assert.IsNull(pixels);
            Assert.AreEqual(2, NativeLog.ErrorCount());
            StringAssert.Contains("Cannot get pixels when webcam is not running", NativeLog.Error(0));
            Object.DestroyImmediate(texture);
        }

        [Test]
        public void APlayingCameraShowsItsFramesAndReadsBackTheirPixels()
        {
            WebCamTexture texture = new WebCamTexture("Back", 640, 480, 30);
            texture.Play();
            Assert.IsTrue(texture.isPlaying);
            Assert.IsTrue(NativeWebCam.NextFrame(texture));
            Assert.IsTrue(texture.didUpdateThisFrame);
            Assert.AreEqual(640, texture.width);
            Assert.AreEqual(480, texture.height);
            Color32[] pixels = texture.GetPixels32();
            Assert.AreEqual(640 * 480, pixels.Length);
            Assert.AreEqual(255, pixels[0].a);
            // Into an array of the wrong length: refused with the lengths named.
            NativeLog.BeginCapture();
            Color32[] refused = texture.GetPixels32(new Color32[10]);
            NativeLog.EndCapture();
            Assert.IsNull(refused);
            StringAssert.Contains("Input color array length needs to match width * height, but 10 != 640 * 480", NativeLog.Error(0));
            Color[] block = texture.GetPixels(0, 0, 4, 2);
            Assert.AreEqual(8, block.Length);
            Assert.AreEqual(pixels[1].b / 255.0f, block[1].b, 1e-6f);
            Assert.AreEqual(0, texture.GetPixels(0, 0, 0, 3).Length);
            // Non-readable needs a texture cache, which this platform lacks.
            NativeLog.BeginCapture();
            texture.Stop();
            texture.MarkNonReadable();
            NativeLog.EndCapture();
            Assert.IsTrue(texture.isReadable);
            Assert.AreEqual(1, NativeLog.WarningCount());
            StringAssert.Contains("Can't change readable state because CVOpenGLESTextureCache is not supported.", NativeLog.Warning(0));
            Object.DestroyImmediate(texture);
        }

        [Test]
        public void AnUnknownCameraPlaysWithoutFrames()
        {
            NativeLog.BeginCapture();
            WebCamTexture texture = new WebCamTexture("Nowhere");
            texture.Play();
            NativeLog.EndCapture();
            Assert.IsTrue(texture.isPlaying);
            Assert.IsFalse(NativeWebCam.NextFrame(texture));
            StringAssert.Contains("Cannot find webcam device Nowhere.", NativeLog.Error(0));
            Object.DestroyImmediate(texture);
        }
    }
}
