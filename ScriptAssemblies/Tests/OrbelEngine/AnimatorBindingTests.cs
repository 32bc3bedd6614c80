using NUnit.Framework;
using OrbelEngine;

namespace OrbelEngine.Tests
{
    // A script with a float, a bool and a vector field for the animator's bindings.
    class AnimatorBoundFields : MonoBehaviour
    {
        public float lean = 1;
        public bool braking = false;
        public Vector3 reach = new Vector3(1, 2, 3);
    }

    // Animator curves name a script's fields by the checksum of their dotted path.
    [TestFixture]
    public class AnimatorBindingTests
    {
        [Test]
        public void AScriptsFieldsBindButNotItsEnabledFlag()
        {
            NativeScene.MakeScriptAsset(typeof(AnimatorBoundFields));
            GameObject rider = new GameObject("Rider");
            try
            {
                AnimatorBoundFields fields = (AnimatorBoundFields)rider.AddComponent(typeof(AnimatorBoundFields));
                Assert.AreEqual(100002, NativeAnimator.BindScriptFloat(fields, "lean", 2.5f));
                Assert.AreEqual(2.5f, fields.lean);
                Assert.AreEqual(100002, NativeAnimator.BindScriptFloat(fields, "reach.y", 7f));
                Assert.AreEqual(new Vector3(1, 7, 3), fields.reach);
                Assert.AreEqual(100001, NativeAnimator.BindScriptFloat(fields, "braking", 0.5f));
                Assert.IsTrue(fields.braking);
                // The behaviour's own enabled flag lives outside the script's instance.
                Assert.AreEqual(-1, NativeAnimator.BindScriptFloat(fields, "m_Enabled", 0f));
                Assert.IsTrue(fields.enabled);
                Assert.AreEqual(-1, NativeAnimator.BindScriptFloat(fields, "missing", 0f));
            }
            finally
            {
                Object.DestroyImmediate(rider);
            }
        }
    }
}
