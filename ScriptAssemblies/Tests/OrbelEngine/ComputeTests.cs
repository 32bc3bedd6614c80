using System;
using NUnit.Framework;
using OrbelEngine;
using OrbelEngineInternal;

namespace OrbelEngine.Tests
{
    // Compute shaders and buffers as scripts use them: kernels by name, constants written where
    // their parameters lie (or not at all when they do not fit), texture and buffer bindings,
    // dispatch on devices without compute support; buffers with their sizes, whole-element
    // transfers never past the array, counter copies, and release.
    [TestFixture]
    public class ComputeTests
    {
        static MeshTestSupport.Logged Log(Action action) { return MeshTestSupport.Log(action); }
        static Exception Raised(Action action) { return TextureTestSupport.Raised(action); }
        static bool HasDevice { get { return TextureTestSupport.HasDevice; } }

        ComputeShader m_Shader;

        [SetUp]
        public void MakeShader()
        {
            m_Shader = NativeDrawing.MakeComputeShader();
        }

        [TearDown]
        public void DestroyShader()
        {
            if (m_Shader != null)
                Object.DestroyImmediate(m_Shader);
        }

        static void Use(int value)
        {
        }

        static void AssertGetRef(Action action, string what)
        {
            Exception e = Raised(action);
            Assert.IsInstanceOf<NullReferenceException>(e, what);
            Assert.AreEqual("GetRef", e.Message, what);
        }

        [Test]
        public void KernelsAreFoundByName()
        {
            Assert.AreEqual(0, m_Shader.FindKernel("Main"));
            Assert.AreEqual(1, m_Shader.FindKernel("Other"));
            Assert.AreEqual(-1, m_Shader.FindKernel("Missing"));
            Assert.AreEqual(-1, m_Shader.FindKernel(null));
        }

        // Floats 0 to 7 of "Params": x at 0, twice at 1 and 2, v at 4 to 7, late at 7.
        [Test]
        public void ConstantsLandAtTheirParametersAndWritesThatDoNotFitChangeNothing()
        {
            var cases = new[]
            {
                new { what = "a float", set = (Action)(() => m_Shader.SetFloat("x", 1.5f)), expected = new float[] { 1.5f, 0, 0, 0, 0, 0, 0, 0 } },
                new { what = "an int", set = (Action)(() => m_Shader.SetInt("x", 0x3F800000)), expected = new float[] { 1, 0, 0, 0, 0, 0, 0, 0 } },
                new { what = "a vector", set = (Action)(() => m_Shader.SetVector("v", new Vector4(1, 2, 3, 4))), expected = new float[] { 0, 0, 0, 0, 1, 2, 3, 4 } },
                new { what = "floats", set = (Action)(() => m_Shader.SetFloats("v", 5, 6)), expected = new float[] { 0, 0, 0, 0, 5, 6, 0, 0 } },
                new { what = "ints", set = (Action)(() => m_Shader.SetInts("x", 0x40000000)), expected = new float[] { 2, 0, 0, 0, 0, 0, 0, 0 } },
                new { what = "a name at two places", set = (Action)(() => m_Shader.SetFloat("twice", 7)), expected = new float[] { 0, 7, 7, 0, 0, 0, 0, 0 } },
                new { what = "a float at the end", set = (Action)(() => m_Shader.SetFloat("late", 9)), expected = new float[] { 0, 0, 0, 0, 0, 0, 0, 9 } },
                new { what = "a vector past the end", set = (Action)(() => m_Shader.SetVector("late", Vector4.one)), expected = new float[8] },
                new { what = "floats past the end", set = (Action)(() => m_Shader.SetFloats("late", 1, 2)), expected = new float[8] },
                new { what = "a name no parameter has", set = (Action)(() => m_Shader.SetFloat("none", 1)), expected = new float[8] },
                new { what = "no name", set = (Action)(() => m_Shader.SetFloat(null, 1)), expected = new float[8] },
                new { what = "no values", set = (Action)(() => m_Shader.SetFloats("x")), expected = new float[8] },
            };
            foreach (var c in cases)
            {
                Object.DestroyImmediate(m_Shader);
                m_Shader = NativeDrawing.MakeComputeShader();
                Assert.AreEqual(0, Log(c.set).errors.Length, c.what);
                Assert.AreEqual(c.expected, NativeDrawing.ConstantData(m_Shader), c.what);
                bool written = Array.Exists(c.expected, v => v != 0);
                Assert.AreEqual(written ? 1 : 0, NativeDrawing.ChangedConstantBuffers(m_Shader), c.what + ": the buffer's changed bit");
            }
            Exception none = Raised(() => m_Shader.SetFloats("x", null));
            Assert.IsInstanceOf<NullReferenceException>(none);
        }

        [Test]
        public void TexturesAndBuffersBindToTheKernelAndDispatchIsRefusedHere()
        {
            var texture = new Texture2D(2, 2);
            var buffer = new ComputeBuffer(4, 16);
            m_Shader.SetTexture(0, "tex", texture);
            m_Shader.SetBuffer(0, "data", buffer);
            m_Shader.SetTexture(5, "tex", texture);
            m_Shader.SetBuffer(-1, "data", buffer);
            Assert.AreEqual(NativeDrawing.TextureID(texture), NativeDrawing.KernelTexture(m_Shader, 0));
            Assert.AreEqual(NativeDrawing.ComputeBufferHandle(buffer), NativeDrawing.KernelBuffer(m_Shader, 0));
            Assert.AreEqual(HasDevice, NativeDrawing.ComputeBufferHandle(buffer) != 0, "the device hands out handles");

            Exception noTexture = Raised(() => m_Shader.SetTexture(0, "tex", null));
            Assert.IsInstanceOf<NullReferenceException>(noTexture);
            Assert.AreEqual("", noTexture.Message);
            AssertGetRef(() => m_Shader.SetBuffer(0, "data", null), "no buffer");
            buffer.Release();
            AssertGetRef(() => m_Shader.SetBuffer(0, "data", buffer), "a released buffer");

            m_Shader.SetFloat("x", 1);
            foreach (int kernel in new[] { 0, 1, 7 })
                Assert.AreEqual(new[] { "Platform does not support compute shaders" }, Log(() => m_Shader.Dispatch(kernel, 1, 1, 1)).errors,
                                "kernel " + kernel);
            Assert.AreEqual(1, NativeDrawing.ChangedConstantBuffers(m_Shader), "nothing was dispatched");

            Object.DestroyImmediate(m_Shader);
            Exception destroyed = Raised(() => m_Shader.SetVector("v", Vector4.one));
            Assert.IsInstanceOf<NullReferenceException>(destroyed);
            Assert.AreEqual("", destroyed.Message);
            Assert.IsInstanceOf<NullReferenceException>(Raised(() => m_Shader.FindKernel("Main")));
            Object.DestroyImmediate(texture);
        }

        [Test]
        public void BuffersKeepTheirSizesUntilReleasedOnce()
        {
            var buffer = new ComputeBuffer(10, 16);
            Assert.AreEqual(10, buffer.count);
            Assert.AreEqual(16, buffer.stride);
            var counter = new ComputeBuffer(3, 4, 2);
            Assert.AreEqual(3, counter.count);

            buffer.Release();
            AssertGetRef(() => Use(buffer.count), "count after Release");
            AssertGetRef(() => Use(buffer.stride), "stride after Release");
            AssertGetRef(() => buffer.SetData(new float[4]), "SetData after Release");
            AssertGetRef(() => buffer.GetData(new float[4]), "GetData after Release");
            Assert.AreEqual(0, NativeDrawing.ComputeBufferHandle(buffer));
            buffer.Release();
            buffer.Dispose();

            // Counter copies act only between live buffers from a counter type.
            var plain = new ComputeBuffer(4, 4);
            Assert.AreEqual(0, Log(() =>
            {
                ComputeBuffer.CopyCount(counter, plain, 0);
                ComputeBuffer.CopyCount(plain, counter, 4);
                ComputeBuffer.CopyCount(null, plain, 0);
                ComputeBuffer.CopyCount(counter, buffer, 0);
            }).errors.Length);
            plain.Release();
            counter.Release();
        }

        static void MakeAndDropBuffers(int count)
        {
            for (int i = 0; i < count; ++i)
                new ComputeBuffer(4, 16).SetData(new float[16]);
        }

        [Test]
        public void FinalisedBuffersAreReleasedByTheMainThread()
        {
            int before = NativeDrawing.LiveComputeBufferCount();
            MakeAndDropBuffers(20);
            Assert.AreEqual(before + 20, NativeDrawing.LiveComputeBufferCount());
            GC.Collect();
            GC.WaitForPendingFinalizers();
            Assert.AreEqual(before + 20, NativeDrawing.LiveComputeBufferCount(), "the finaliser thread only hands the buffers over");
            MainThreadReleaseQueue.ReleaseQueued();
            // The collector may still see a stale reference to one of them on this thread's stack.
            Assert.LessOrEqual(NativeDrawing.LiveComputeBufferCount(), before + 1);
        }

        [Test]
        public void TransfersMoveWholeElementsAndNeverPassTheArray()
        {
            if (!HasDevice)
            {
                var handless = new ComputeBuffer(10, 16);
                Assert.AreEqual(0, NativeDrawing.TransferBytes(handless, new byte[160], 1, true), "no device, no handle: nothing moves");
                handless.Release();
                return;
            }
            var buffer = new ComputeBuffer(10, 16);
            var narrow = new ComputeBuffer(10, 12);
            var cases = new[]
            {
                new { what = "20 elements of 16 bytes into 10 of 16", buffer = buffer, data = (Array)new Vector4[20], size = 16, bytes = 160L },
                new { what = "30 bytes into elements of 12", buffer = narrow, data = (Array)new byte[30], size = 1, bytes = 24L },
                new { what = "an exact fit", buffer = narrow, data = (Array)new float[30], size = 4, bytes = 120L },
                new { what = "less than one element", buffer = buffer, data = (Array)new byte[15], size = 1, bytes = 0L },
                // An element size larger than the array's own is held to what the array holds.
                new { what = "a claimed size past the array", buffer = buffer, data = (Array)new byte[32], size = 1000, bytes = 32L },
                new { what = "a negative element size", buffer = buffer, data = (Array)new float[40], size = -4, bytes = 0L },
                new { what = "an empty array", buffer = buffer, data = (Array)new float[0], size = 4, bytes = 0L },
                new { what = "no array", buffer = buffer, data = (Array)null, size = 4, bytes = 0L },
                new { what = "a two-dimensional array", buffer = buffer, data = (Array)new float[4, 8], size = 4, bytes = 128L },
            };
            foreach (var c in cases)
                foreach (bool upload in new[] { true, false })
                    Assert.AreEqual(c.bytes, NativeDrawing.TransferBytes(c.buffer, c.data, c.size, upload), c.what + (upload ? " (set)" : " (get)"));

            var negative = new ComputeBuffer(-5, 16);
            var zeroStride = new ComputeBuffer(5, 0);
            var huge = new ComputeBuffer(int.MaxValue, 4);
            var wide = new ComputeBuffer(2, int.MaxValue);
            Assert.AreEqual(0, NativeDrawing.TransferBytes(negative, new byte[64], 1, true), "a negative count");
            Assert.AreEqual(0, NativeDrawing.TransferBytes(zeroStride, new byte[64], 1, true), "stride 0");
            Assert.AreEqual(64, NativeDrawing.TransferBytes(huge, new byte[64], 1, true), "8 GiB of buffer takes what the array holds");
            Assert.AreEqual(0, NativeDrawing.TransferBytes(wide, new byte[64], 1, true), "less than one element of 2 GiB");

            // Through the script calls, with each array's marshalled element size.
            Assert.AreEqual(0, Log(() =>
            {
                buffer.SetData(new Vector4[20]);
                buffer.GetData(new Vector4[3]);
                narrow.SetData(new byte[30]);
            }).errors.Length);
            foreach (ComputeBuffer made in new[] { buffer, narrow, negative, zeroStride, huge, wide })
                made.Release();
        }
    }
}
