using NUnit.Framework;
using OrbelEngine;
using OrbelEngine.Tests;

namespace ScriptUtilities.Tests
{
    // Counts the messages a trigger action's action 0 sends.
    public class ActionReceiver : MonoBehaviour
    {
        public int received;

        void OnTriggerAction()
        {
            ++received;
        }
    }

    [TestFixture]
    public class TriggerActionTests : UtilitiesScene
    {
        TriggerAction Trigger(Object target, int action)
        {
            GameObject holder = Make("Trigger");
            holder.AddComponent<BoxCollider>().isTrigger = true;
            TriggerAction trigger = holder.AddComponent<TriggerAction>();
            trigger.actionTarget = target;
            trigger.action = action;
            return trigger;
        }

        // Each row: the count, repeat, and which of five messages act ('x'), half of them the
        // 2D form of the message.
        [TestCase(1, false, "x....")]
        [TestCase(3, false, "..x..")]
        [TestCase(3, true, "xxxxx")]
        [TestCase(0, false, ".....")]
        public void TheCountedMessageActs(int count, bool repeat, string acting)
        {
            ActionReceiver receiver = Make("Receiver").AddComponent<ActionReceiver>();
            TriggerAction trigger = Trigger(receiver.gameObject, 0);
            trigger.triggerCount = count;
            trigger.repeatTrigger = repeat;
            Collider other = Make("Other").AddComponent<BoxCollider>();
            Collider2D other2D = Make("Other 2D").AddComponent<BoxCollider2D>();
            for (int i = 0; i < acting.Length; ++i)
            {
                int before = receiver.received;
                if (i % 2 == 0)
                    trigger.SendMessage("OnTriggerEnter", other);
                else
                    trigger.SendMessage("OnTriggerEnter2D", other2D);
                Assert.AreEqual(acting[i] == 'x' ? before + 1 : before, receiver.received, "message " + (i + 1));
            }
        }

        [Test]
        public void ActionsOnObjectsAndBehaviours()
        {
            GameObject hidden = Make("Hidden");
            hidden.SetActive(false);
            Trigger(hidden, 2).Fire();
            Assert.IsTrue(hidden.activeSelf, "2 activates");

            GameObject shown = Make("Shown");
            Trigger(shown, 5).Fire();
            Assert.IsFalse(shown.activeSelf, "5 deactivates");

            ActionReceiver off = Make("Off").AddComponent<ActionReceiver>();
            off.enabled = false;
            Trigger(off, 3).Fire();
            Assert.IsTrue(off.enabled, "3 enables the behaviour");

            GameObject untouched = Make("Untouched");
            Trigger(untouched, 3).Fire();
            Trigger(untouched, 9).Fire();
            Assert.IsTrue(untouched.activeSelf, "3 on a game object and 9 do nothing");

            // 4 plays the target's default clip.
            GameObject animated = Make("Animated");
            Animation animation = animated.AddComponent<Animation>();
            AnimationClip clip = Keep(new AnimationClip());
            clip.SetCurve("", typeof(Transform), "localPosition.x", AnimationCurve.Linear(0, 0, 1, 1));
            clip.name = "Slide";
            animation.AddClip(clip, "Slide");
            animation.clip = animation.GetClip("Slide");
            Assert.IsFalse(animation.isPlaying);
            Trigger(animated, 4).Fire();
            Assert.IsTrue(animation.IsPlaying("Slide"), "4 plays the default clip");

            // Without a target the action falls on the trigger's own object.
            TriggerAction own = Trigger(null, 5);
            own.Fire();
            Assert.IsFalse(own.gameObject.activeSelf);
        }

        [Test]
        public void ReplacingNeedsASpawnSource()
        {
            GameObject target = Make("Target");
            target.transform.position = new Vector3(3, 4, 5);
            Trigger(target, 1).Fire();
            Frames(1);
            Assert.IsTrue(target != null, "no source: nothing replaced");

            GameObject source = Make("Source");
            TriggerAction replace = Trigger(target, 1);
            replace.spawnSource = source;
            replace.Fire();
            Frames(1);
            Assert.IsTrue(target == null, "the target is destroyed");
            GameObject copy = Keep(GameObject.Find("Source(Clone)"));
            Assert.IsNotNull(copy);
            Close(new Vector3(3, 4, 5), copy.transform.position, 1e-6f, "the copy takes the target's place");
        }
    }

    [TestFixture]
    public class EmissionByDistanceTests : UtilitiesScene
    {
        [TestCase(31.9f, true)]
        [TestCase(32.0f, false)]
        [TestCase(40.0f, false)]
        public void EmissionIsOnBelowTheDistance(float distance, bool on)
        {
            GameObject emitter = Make("Emitter");
            ParticleSystem particles = emitter.AddComponent<ParticleSystem>();
            particles.enableEmission = !on;
            GameObject observer = Make("Observer");
            observer.transform.position = new Vector3(0, distance, 0);
            EmissionByDistance emission = emitter.AddComponent<EmissionByDistance>();
            emission.observer = observer.transform;
            Frames(1);
            Assert.AreEqual(on, particles.enableEmission);
            observer.transform.position = new Vector3(0, on ? 32.0f : 1.0f, 0);
            Frames(1);
            Assert.AreEqual(!on, particles.enableEmission, "followed each frame");
        }

        [Test]
        public void WithoutAnObserverTheSystemIsUntouched()
        {
            GameObject emitter = Make("Emitter");
            ParticleSystem particles = emitter.AddComponent<ParticleSystem>();
            particles.enableEmission = false;
            emitter.AddComponent<EmissionByDistance>();
            Frames(2);
            Assert.IsFalse(particles.enableEmission);
        }
    }
}
