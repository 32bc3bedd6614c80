using System;
using NUnit.Framework;
using OrbelEngine;

namespace OrbelEngine.Tests
{
    // Skinned meshes as scripts drive them: bones, root bone, the shared mesh and its blend-shape
    // channels, bounds, and the current pose baked into a mesh.
    [TestFixture]
    public class SkinnedMeshRendererTests
    {
        static MeshTestSupport.Logged Log(Action action) { return MeshTestSupport.Log(action); }
        static Exception Raised(Action action) { return TextureTestSupport.Raised(action); }

        static SkinnedMeshRenderer Make(string name)
        {
            return new GameObject(name).AddComponent<SkinnedMeshRenderer>();
        }

        [Test]
        public void BonesAndTheRootBoneKeepReferencesThatMayGo()
        {
            var skin = Make("Bones");
            Transform a = new GameObject("A").transform, b = new GameObject("B").transform;
            skin.bones = new[] { a, null, b };
            Assert.AreEqual(new[] { a, null, b }, skin.bones);
            Object.DestroyImmediate(a.gameObject);
            Assert.AreEqual(new[] { null, null, b }, skin.bones, "a gone bone reads as null, the list keeps its length");
            skin.bones = null;
            Assert.AreEqual(0, skin.bones.Length);

            skin.rootBone = b;
            Assert.AreSame(b, skin.rootBone);
            Transform gone = new GameObject("Gone").transform;
            Object.DestroyImmediate(gone.gameObject);
            skin.rootBone = gone;
            Assert.IsNull(skin.rootBone, "a destroyed transform stores none");

            skin.quality = 17;
            Assert.AreEqual(17, skin.quality, "stored without a range test");
            skin.legacySkinFlag = false;
            Assert.IsTrue(skin.legacySkinFlag);
            var bounds = new Bounds(new Vector3(1, 2, 3), new Vector3(4, 4, 4));
            skin.updateWhenOffscreen = false;
            skin.localBounds = bounds;
            Assert.AreEqual(bounds, skin.localBounds);
            RendererTestSupport.DestroyObject(skin);
            Object.DestroyImmediate(b.gameObject);
            Assert.IsInstanceOf<NullReferenceException>(Raised(() => skin.quality = 1));
        }

        [Test]
        public void BlendShapeWeightsFollowTheChannelsOfTheMeshAssigned()
        {
            var mesh = MeshTestSupport.MeshOf("Shapes", 3);
            foreach (string name in new[] { "Smile", "Blink", "Lean" })
                NativeMeshes.AddBlendShapeChannel(mesh, name);
            var skin = Make("Weights");
            Assert.AreEqual(new[] { "Array index (0) is out of bounds (size=0)" }, Log(() => skin.SetBlendShapeWeight(0, 1)).errors,
                            "no mesh, no channels");
            skin.sharedMesh = mesh;
            Assert.AreSame(mesh, skin.sharedMesh);

            Assert.AreEqual(0, Log(() => Assert.AreEqual(0.0f, skin.GetBlendShapeWeight(5))).errors.Length, "reads past the channels are 0");
            Assert.AreEqual(new[] { "Array index (5) is out of bounds (size=0)" }, Log(() => skin.SetBlendShapeWeight(5, 1)).errors);
            skin.SetBlendShapeWeight(2, 0.5f);
            Assert.AreEqual(0.0f, skin.GetBlendShapeWeight(0), "the list grew with zeros");
            Assert.AreEqual(0.5f, skin.GetBlendShapeWeight(2));
            skin.SetBlendShapeWeight(1, 250.0f);
            Assert.AreEqual(250.0f, skin.GetBlendShapeWeight(1), "no clamping");
            Assert.AreEqual(new[] { "Array index (-1) is out of bounds (size=3)" }, Log(() => skin.SetBlendShapeWeight(-1, 1)).errors);
            Assert.AreEqual(0.0f, skin.GetBlendShapeWeight(-1));
            Assert.AreEqual(0.0f, skin.GetBlendShapeWeight(int.MinValue));

            // A mesh of fewer channels: the weights stay, reads past its channels give 0.
            var fewer = MeshTestSupport.MeshOf("OneShape", 3);
            NativeMeshes.AddBlendShapeChannel(fewer, "Only");
            skin.sharedMesh = fewer;
            Assert.AreEqual(0.0f, skin.GetBlendShapeWeight(2));
            skin.sharedMesh = mesh;
            Assert.AreEqual(0.5f, skin.GetBlendShapeWeight(2), "kept while the other mesh was assigned");
            skin.sharedMesh = null;
            Assert.IsNull(skin.sharedMesh);
            Assert.AreEqual(0.0f, skin.GetBlendShapeWeight(2));
            RendererTestSupport.DestroyObject(skin);
            Object.DestroyImmediate(mesh);
            Object.DestroyImmediate(fewer);
        }

        // Two bones a unit apart along x, the mesh's left half on the first and its right half on
        // the second; the renderer's object stands at (1, 0, 0). Moving the second bone up by 2
        // and turning the first a quarter turn about z moves each half with its bone.
        [Test]
        public void BakeMeshGivesThePosedPositionsInTheRenderersSpace()
        {
            var holder = new GameObject("Skinned");
            holder.transform.position = new Vector3(1, 0, 0);
            var skin = holder.AddComponent<SkinnedMeshRenderer>();
            Transform first = new GameObject("First").transform, second = new GameObject("Second").transform;
            first.position = new Vector3(1, 0, 0);
            second.position = new Vector3(2, 0, 0);

            var mesh = new Mesh();
            mesh.name = "TwoBones";
            var rest = new[] { new Vector3(0, 0, 0), new Vector3(0, 1, 0), new Vector3(1, 0, 0), new Vector3(1, 1, 0) };
            mesh.vertices = rest;
            mesh.triangles = new[] { 0, 1, 2, 2, 1, 3 };
            var weights = new BoneWeight[4];
            for (int i = 0; i < 4; i++)
            {
                weights[i].boneIndex0 = i < 2 ? 0 : 1;
                weights[i].weight0 = 1.0f;
            }
            mesh.boneWeights = weights;
            mesh.bindposes = new[] { first.worldToLocalMatrix * holder.transform.localToWorldMatrix,
                                     second.worldToLocalMatrix * holder.transform.localToWorldMatrix };
            skin.sharedMesh = mesh;
            skin.bones = new[] { first, second };
            skin.rootBone = second;

            var target = new Mesh();
            var before = new GameObject("NoMesh").AddComponent<SkinnedMeshRenderer>();
            target.vertices = new[] { new Vector3(9, 9, 9) };
            before.BakeMesh(target);
            Assert.AreEqual(new[] { new Vector3(9, 9, 9) }, target.vertices, "a renderer without a mesh bakes nothing");

            first.rotation = Quaternion.Euler(0, 0, 90);
            second.position = new Vector3(2, 2, 0);
            skin.BakeMesh(target);
            Assert.AreSame(second, skin.rootBone, "the root bone is set aside only while baking");
            // Worked out by hand: the first half turns about the first bone at the renderer's
            // origin, (x, y) -> (-y, x); the second half rises by 2.
            var expected = new[] { new Vector3(0, 0, 0), new Vector3(-1, 0, 0), new Vector3(1, 2, 0), new Vector3(1, 3, 0) };
            Vector3[] baked = target.vertices;
            Assert.AreEqual(4, baked.Length);
            for (int i = 0; i < 4; i++)
                MathAssert.AreClose(expected[i], baked[i], 1e-5f, "vertex " + i);
            Assert.AreEqual(new[] { 0, 1, 2, 2, 1, 3 }, target.triangles);
            Assert.AreEqual(0, target.boneWeights.Length, "the bake has no bones");
            // The box of the baked positions, in the same space.
            MathAssert.AreClose(new Vector3(0, 1.5f, 0), target.bounds.center, 1e-5f, "bounds centre");
            MathAssert.AreClose(new Vector3(1, 1.5f, 0), target.bounds.extents, 1e-5f, "bounds extents");

            Exception raised = Raised(() => skin.BakeMesh(null));
            Assert.IsInstanceOf<NullReferenceException>(raised);
            Assert.AreEqual("", raised.Message);
            Object.DestroyImmediate(target);
            Assert.IsInstanceOf<NullReferenceException>(Raised(() => skin.BakeMesh(target)), "a destroyed target");

            RendererTestSupport.DestroyObject(before);
            RendererTestSupport.DestroyObject(skin);
            Object.DestroyImmediate(first.gameObject);
            Object.DestroyImmediate(second.gameObject);
            Object.DestroyImmediate(mesh);
        }
    }
}
