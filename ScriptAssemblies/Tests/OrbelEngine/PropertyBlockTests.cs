using System;
using System.Reflection;
using NUnit.Framework;
using OrbelEngine;

namespace OrbelEngine.Tests
{
    // Property blocks as scripts build them: values appended in order and read from the first
    // entry of their name and shape, colours in the player's colour space, textures by their
    // device ID, and a block whose native record is gone.
    [TestFixture]
    public class PropertyBlockTests
    {
        static MeshTestSupport.Logged Log(Action action) { return MeshTestSupport.Log(action); }
        static Exception Raised(Action action) { return TextureTestSupport.Raised(action); }

        // What the finalizer calls: gives the native record back.
        static void DestroyBlock(MaterialPropertyBlock block)
        {
            typeof(MaterialPropertyBlock).GetMethod("DestroyBlock", BindingFlags.Instance | BindingFlags.NonPublic).Invoke(block, null);
        }

        static void AssertDefaults(MaterialPropertyBlock block, string name, string what)
        {
            Assert.AreEqual(0.0f, block.GetFloat(name), what);
            Assert.AreEqual(Vector4.zero, block.GetVector(name), what);
            Assert.AreEqual(Matrix4x4.identity, block.GetMatrix(name), what);
            Assert.IsNull(block.GetTexture(name), what);
        }

        [Test]
        public void ValuesReadFromTheirFirstEntryAndClearGivesTheDefaultsBack()
        {
            var block = new MaterialPropertyBlock();
            AssertDefaults(block, "_TestsValue", "a new block");
            int id = Shader.PropertyToID("_TestsValue");
            block.AddFloat(id, 1.5f);
            block.AddFloat("_TestsValue", 2.5f);
            var vector = new Vector4(1, 2, 3, 4);
            block.AddVector("_TestsValue", vector);
            var matrix = Matrix4x4.TRS(new Vector3(1, 2, 3), Quaternion.identity, new Vector3(2, 2, 2));
            block.AddMatrix(id, matrix);
            Assert.AreEqual(1.5f, block.GetFloat("_TestsValue"), "the first float of the name");
            Assert.AreEqual(vector, block.GetVector(id), "the entry of the vector's shape");
            Assert.AreEqual(matrix, block.GetMatrix("_TestsValue"));
            AssertDefaults(block, "_TestsOther", "another name");

            block.Clear();
            AssertDefaults(block, "_TestsValue", "cleared");
            block.AddFloat(id, 7);
            Assert.AreEqual(7.0f, block.GetFloat(id), "filled again after Clear");
        }

        [Test]
        public void ColoursAreStoredLinearInALinearPlayerAndVectorsAsGiven()
        {
            var gamma = new Color(0.5f, 0.25f, 1.0f, 0.5f);
            MaterialTests.InLinearSpace(() =>
            {
                var block = new MaterialPropertyBlock();
                block.AddColor("_TestsTint", gamma);
                block.AddVector("_TestsPlain", new Vector4(0.5f, 0.25f, 1.0f, 0.5f));
                Vector4 stored = block.GetVector("_TestsTint");
                Assert.AreEqual(MaterialTests.ToLinear(0.5f), stored.x, 1e-5f);
                Assert.AreEqual(MaterialTests.ToLinear(0.25f), stored.y, 1e-5f);
                Assert.AreEqual(1.0f, stored.z, 1e-5f);
                Assert.AreEqual(0.5f, stored.w, "alpha as given");
                Assert.AreEqual(new Vector4(0.5f, 0.25f, 1.0f, 0.5f), block.GetVector("_TestsPlain"));
            });
            var gammaBlock = new MaterialPropertyBlock();
            gammaBlock.AddColor("_TestsTint", gamma);
            Assert.AreEqual(new Vector4(0.5f, 0.25f, 1.0f, 0.5f), gammaBlock.GetVector("_TestsTint"), "a gamma player stores the colour as it is");
        }

        [Test]
        public void TexturesAreKeptByTheirIDAndNeverReadAsValues()
        {
            var block = new MaterialPropertyBlock();
            var logged = Log(() => block.AddTexture("_TestsTex", null));
            Assert.AreEqual(new[] { "Invalid argument for AddTexture()" }, logged.errors);
            Assert.IsNull(block.GetTexture("_TestsTex"));
            // Texture IDs come from the device.
            if (!TextureTestSupport.HasDevice)
                Assert.Ignore("needs a graphics device: checked in the runs on a headless device");

            var texture = new Texture2D(2, 2);
            block.AddTexture("_TestsTex", texture);
            Assert.AreSame(texture, block.GetTexture("_TestsTex"));
            Assert.AreEqual(0.0f, block.GetFloat("_TestsTex"), "a texture entry holds no float");
            block.AddFloat("_TestsTex", 3);
            Assert.AreEqual(3.0f, block.GetFloat("_TestsTex"), "the float entry behind the texture's");
            Object.DestroyImmediate(texture);
            Assert.IsNull(block.GetTexture("_TestsTex"), "the texture is gone");
        }

        [Test]
        public void ABlockWithoutItsRecordRaisesGetRefAndIsGivenBackOnce()
        {
            var block = new MaterialPropertyBlock();
            block.AddFloat("_TestsValue", 1);
            DestroyBlock(block);
            DestroyBlock(block);
            var calls = new[]
            {
                new { what = "AddFloat", call = (Action)(() => block.AddFloat("_TestsValue", 1)) },
                new { what = "AddVector", call = (Action)(() => block.AddVector("_TestsValue", Vector4.one)) },
                new { what = "AddColor", call = (Action)(() => block.AddColor("_TestsValue", Color.white)) },
                new { what = "AddMatrix", call = (Action)(() => block.AddMatrix("_TestsValue", Matrix4x4.identity)) },
                new { what = "GetFloat", call = (Action)(() => block.GetFloat("_TestsValue")) },
                new { what = "GetVector", call = (Action)(() => block.GetVector("_TestsValue")) },
                new { what = "GetMatrix", call = (Action)(() => block.GetMatrix("_TestsValue")) },
                new { what = "GetTexture", call = (Action)(() => block.GetTexture("_TestsValue")) },
                new { what = "Clear", call = (Action)(() => block.Clear()) },
            };
            foreach (var c in calls)
            {
                Exception raised = Raised(c.call);
                Assert.IsInstanceOf<NullReferenceException>(raised, c.what);
                Assert.AreEqual("GetRef", raised.Message, c.what);
            }
            // The texture is checked first, so a null one only logs.
            Assert.AreEqual(new[] { "Invalid argument for AddTexture()" }, Log(() => block.AddTexture("_TestsTex", null)).errors);
            var texture = new Texture2D(2, 2);
            Assert.AreEqual("GetRef", Raised(() => block.AddTexture("_TestsTex", texture)).Message);
            Object.DestroyImmediate(texture);

            // Blocks nobody holds are given back by their finalizers.
            for (int i = 0; i < 100; i++)
                new MaterialPropertyBlock().AddFloat("_TestsValue", i);
            GC.Collect();
            GC.WaitForPendingFinalizers();
        }
    }
}
