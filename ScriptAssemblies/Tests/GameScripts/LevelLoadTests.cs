using System.Reflection;
using NUnit.Framework;
using OrbelEngine;
using OrbelEngine.Tests;

namespace GameScripts.Tests
{
    // Level01 loaded by name as the player loads a level: every class its files hold is known, its
    // script behaviours read their stored fields whole and keep the references to the level's
    // objects and assets that it stores.
    [TestFixture]
    public class LevelLoadTests : FreshGame
    {
        // Object, script, field and the object the level's writer stores in it.
        static readonly string[][] kStoredObjects =
        {
            new[] { "Rider", "RiderRig", "ragdollRoot", "RiderFigure" },
            new[] { "Rider", "RiderRig", "extraPoseRoot", "BikeBodyParent" },
            new[] { "Rider", "RiderRig", "pushBody", "Rider" },
            new[] { "Rider", "RiderRig", "riderBody", "Rider" },
            new[] { "Rider", "RiderRig", "animatedModel", "RiderFigure" },
            new[] { "Rider", "RiderRig", "tinyColliderHost", "BikeBodyParent" },
            new[] { "ResumeButton", "UIButtonSendMessage", "messageTarget", "LevelFlow" },
        };

        [Test]
        public void Level01LoadsEveryClassAndKeepsTheReferencesItsScriptsStore()
        {
            NativeLog.BeginCapture();
            LoadLevel(LevelObjectNames.FirstLevel);
            NativeLog.EndCapture();
            // The loading thread reads the level's files: its errors count too. Every stored
            // script field is read as it was written (no byte of a behaviour is left over).
            for (int i = 0; i < NativeLog.AnyThreadErrorCount(); ++i)
            {
                StringAssert.DoesNotContain("Could not produce class", NativeLog.AnyThreadError(i));
                StringAssert.DoesNotContain("different serialization layout", NativeLog.AnyThreadError(i));
            }

            foreach (string[] row in kStoredObjects)
            {
                Component script = GameObject.Find(row[0]).GetComponent(row[1]);
                Assert.IsNotNull(script, row[0] + " has " + row[1]);
                FieldInfo field = script.GetType().GetField(row[2]);
                GameObject stored = (GameObject)field.GetValue(script);
                Assert.IsTrue(stored != null, row[1] + "." + row[2] + " is set");
                Assert.AreSame(GameObject.Find(row[3]), stored, row[1] + "." + row[2]);
            }

            // The rig's physic materials are the level's own: the grip is the wheels' material.
            RiderRig rig = GameObject.Find("Rider").GetComponent<RiderRig>();
            Assert.IsTrue(rig.crashMaterial1 != null && rig.crashMaterial2 != null && rig.rideMaterial != null, "the rig's materials are set");
            Assert.AreEqual("Crash Slide", rig.crashMaterial1.name);
            Assert.AreEqual("Crash Stop", rig.crashMaterial2.name);
            Assert.AreEqual("Ride Grip", rig.rideMaterial.name);
            Assert.AreSame(GameObject.Find("FrontWheel").GetComponent<Collider>().sharedMaterial, rig.rideMaterial);
        }
    }
}
