using System.Collections.Generic;
using NUnit.Framework;
using OrbelEngine;
using OrbelEngine.Tests;

namespace GameScripts.Tests
{
    // The five tutorial scenes as the game folder stores them: each loads and its tutorial scripts
    // find everything they look for; the hint picture names they may show are all in the hint
    // image's atlas.
    [TestFixture]
    public class TutorialSceneTests : FreshRun
    {
        static string Missing(string scene, string what)
        {
            return scene + ": " + what + " not found";
        }

        static void CheckRelay(string scene, TutorialRelay relay, bool hintZones)
        {
            string what = relay.GetType().Name + " on " + relay.gameObject.name;
            if (hintZones)
                Assert.IsNotNull(relay.hints, Missing(scene, what + "'s hints"));
            else
                Assert.IsNotNull(relay.controller, Missing(scene, what + "'s controller"));
            Assert.IsNotNull(relay.flow, Missing(scene, what + "'s level flow"));
            Assert.IsNotNull(relay.state, Missing(scene, what + "'s rider state"));
            Assert.IsNotNull(relay.controls, Missing(scene, what + "'s ride controls"));
            Assert.IsNotNull(relay.GetComponent<Collider>(), Missing(scene, what + "'s trigger"));
            Assert.IsTrue(relay.GetComponent<Collider>().isTrigger, scene + ": " + what + " is a trigger");
            if (relay is TutorialTrigger1)
                Assert.IsNotNull(((TutorialTrigger1)relay).achievements, Missing(scene, what + "'s level achievements"));
            if (relay is HintTrigger2)
                Assert.IsNotNull(((HintTrigger2)relay).achievements, Missing(scene, what + "'s level achievements"));
        }

        static void CheckPictures(string scene, UIAtlasSprite image, IEnumerable<string> pictures)
        {
            Assert.IsNotNull(image, Missing(scene, "the hint image"));
            Assert.IsNotNull(image.atlas, Missing(scene, "the hint image's atlas"));
            foreach (string picture in pictures)
            {
                Assert.IsFalse(string.IsNullOrEmpty(picture), scene + ": an empty picture name");
                Assert.IsNotNull(image.atlas.FindSprite(picture), Missing(scene, "the picture \"" + picture + "\""));
            }
        }

        // Each row: the scene, whether it teaches with hint zones (the first) or the step machine,
        // and the relays it holds by kind.
        [Test]
        public void EveryTutorialSceneLoadsAndFindsWhatItsScriptsLookFor()
        {
            object[][] cases = {
                new object[] { "Tutorial1", true, new[] { "HintTrigger1", "HintTrigger2", "HintTrigger3", "HintTrigger4", "HintTrigger5" } },
                new object[] { "Tutorial2", false, new[] { "TutorialTrigger1", "TutorialTrigger2", "TutorialTrigger2", "TutorialTrigger3", "TutorialTrigger3" } },
                new object[] { "Tutorial3", false, new[] { "TutorialTrigger1", "TutorialTrigger2", "TutorialTrigger2", "TutorialTrigger3", "TutorialTrigger3" } },
                new object[] { "Tutorial4", false, new[] { "TutorialTrigger1", "TutorialTrigger2", "TutorialTrigger2", "TutorialTrigger3", "TutorialTrigger3" } },
                new object[] { "Tutorial5", false, new[] { "TutorialTrigger1", "TutorialTrigger2", "TutorialTrigger2", "TutorialTrigger3", "TutorialTrigger3" } },
            };
            bool first = true;
            foreach (object[] row in cases)
            {
                string scene = (string)row[0];
                if (!first)
                    StartAgain();
                first = false;
                NativeLog.BeginCapture();
                LoadLevel(scene);
                Frames(3);
                string log = NativeLog.EndCapture();
                Assert.AreEqual(scene, Application.loadedLevelName);
                Assert.IsFalse(log.Contains("Exception"), scene + ": " + log);
                Assert.IsFalse(log.Contains("different serialization layout"), scene + ": " + log);

                GameObject tutorial = GameObject.Find(TrickAnimator.ReceiverName);
                Assert.IsNotNull(tutorial, Missing(scene, "the tutorial object"));
                GameObject rider = GameObject.Find(LevelObjectNames.Rider);
                Assert.AreSame(tutorial, rider.GetComponent<TrickAnimator>().messageReceiver, scene + ": the tricks are told to the tutorial");
                if ((bool)row[1])
                {
                    TutorialHints hints = tutorial.GetComponent<TutorialHints>();
                    Assert.IsNotNull(hints, Missing(scene, "TutorialHints"));
                    Assert.IsNull(tutorial.GetComponent<TutorialController>(), scene + ": one controller");
                    Assert.IsNotNull(hints.flow, Missing(scene, "the hints' level flow"));
                    Assert.IsNotNull(hints.controls, Missing(scene, "the hints' ride controls"));
                    Assert.IsNotNull(hints.riderPhysics, Missing(scene, "the hints' rider physics"));
                    Assert.IsNotNull(hints.state, Missing(scene, "the hints' rider state"));
                    CheckPictures(scene, hints.hintImage, TutorialHints.HintImages);
                }
                else
                {
                    TutorialController controller = tutorial.GetComponent<TutorialController>();
                    Assert.IsNotNull(controller, Missing(scene, "TutorialController"));
                    Assert.IsNull(tutorial.GetComponent<TutorialHints>(), scene + ": one controller");
                    Assert.IsNotNull(controller.riderPhysics, Missing(scene, "the controller's rider physics"));
                    Assert.IsNotNull(controller.state, Missing(scene, "the controller's rider state"));
                    Assert.IsNotNull(controller.flow, Missing(scene, "the controller's level flow"));
                    Assert.IsNotNull(controller.stepSwitch, Missing(scene, "the step switch"));
                    Assert.AreEqual(7, controller.stepImages.Length, scene + ": a picture for each of the seven steps");
                    List<string> pictures = new List<string>(controller.stepImages);
                    pictures.Add(TutorialController.FinalFallbackImage);
                    CheckPictures(scene, controller.hintImage, pictures);
                    Assert.IsFalse(string.IsNullOrEmpty(controller.failText3), scene + ": the first challenge's failure text");
                    Assert.IsFalse(string.IsNullOrEmpty(controller.failText6), scene + ": the second challenge's failure text");
                    // Each trick asked for is one the rider can start (not a repeat, reported only as the
                    // second of a kind, nor the spin or a ground trick).
                    TrickAnimator tricks = rider.GetComponent<TrickAnimator>();
                    foreach (int kind in new[] { controller.expectedTrickA, controller.expectedTrickB })
                    {
                        TrickRecord trick = tricks.Trick(kind);
                        Assert.IsNotNull(trick, scene + ": no trick of kind " + kind);
                        Assert.IsTrue(kind >= 11 && !trick.name.Contains(" x"), scene + ": " + trick.name + " is not an air trick of its own");
                    }
                    Assert.AreEqual(1, controller.step);
                    // The first prop is placed at start; both load from the resources.
                    Assert.IsNotNull(controller.propFirst, Missing(scene, "the first prop"));
                    Assert.IsTrue(controller.propFirst.activeInHierarchy, scene + ": the first prop shows");
                    Assert.IsNotNull(Resources.Load(TutorialController.SecondPropResource, typeof(GameObject)), Missing(scene, "the second prop"));
                }

                List<string> kinds = new List<string>();
                foreach (TutorialRelay relay in Object.FindObjectsOfType(typeof(TutorialRelay)))
                {
                    CheckRelay(scene, relay, (bool)row[1]);
                    kinds.Add(relay.GetType().Name);
                }
                kinds.Sort();
                CollectionAssert.AreEqual((string[])row[2], kinds.ToArray(), scene + ": its relays");
                // The tutorial's end zone ends the run, not the plain level's finish check.
                Assert.IsNull(GameObject.Find(LevelObjectNames.FinishZone).GetComponent<StateAchievementTrigger>(), scene + ": no level finish");
            }
        }

        // The step machine's props in a scene: the first shows from the start; step 5 swaps it for
        // the second; a restart before the first challenge was met puts the first back.
        [Test]
        public void TheSecondChallengeSwapsTheFirstPropForTheSecondAndARestartSwapsBack()
        {
            LoadLevel("Tutorial2");
            Frames(3);
            TutorialController controller = GameObject.Find(TrickAnimator.ReceiverName).GetComponent<TutorialController>();
            GameObject first = controller.propFirst;
            Assert.IsNotNull(first);
            Assert.AreEqual(TutorialController.FirstPropResource + "(Clone)", first.name);
            Assert.IsNotNull(first.transform.GetComponent<MeshRenderer>(), "the prop is drawn");
            controller.step = 5;
            controller.AdvanceStep();
            Frames(1);
            Assert.IsTrue(first == null, "the first prop is gone");
            Assert.IsNotNull(controller.propSecond);
            Assert.AreEqual(TutorialController.SecondPropResource + "(Clone)", controller.propSecond.name);
            Assert.AreEqual(6, controller.step);
            Assert.AreEqual(controller.expectedTrickB, controller.expectedTrick);
            GameObject second = controller.propSecond;
            controller.Restart();
            Frames(1);
            Assert.IsTrue(second == null, "the second prop is gone");
            Assert.IsNotNull(controller.propFirst, "the first is back");
            Assert.AreEqual(1, controller.step);
        }

        static int Count(string log, string line)
        {
            return log.Split(new[] { line }, System.StringSplitOptions.None).Length - 1;
        }

        static Collider Part(string name)
        {
            return GameObject.Find(name).GetComponent<Collider>();
        }

        // The rider's wheels report their contacts apiece: a zone acts once as they pass, and again
        // on the next pass once both have left.
        [Test]
        public void AHintZoneActsOncePerPassOfTheRidersColliders()
        {
            GameObject rider = RiderByHand("Tutorial1");
            rider.GetComponent<RideControls>().pedal = true;
            LevelFlowController flow = GameObject.Find(LevelObjectNames.LevelFlow).GetComponent<LevelFlowController>();
            HintTrigger5 zone = GameObject.Find("HintZonePedalHeld").GetComponent<HintTrigger5>();
            Collider front = Part("FrontWheel"), rear = Part("RearWheel");
            RunTrace.enabled = true;
            NativeLog.BeginCapture();
            zone.SendMessage("OnTriggerEnter", front);
            zone.SendMessage("OnTriggerEnter", rear);
            Frames(30);
            flow.DismissHintPanel();
            Frames(30);
            zone.SendMessage("OnTriggerExit", front);
            zone.SendMessage("OnTriggerEnter", front);
            Frames(5);
            string onePass = NativeLog.EndCapture();
            Assert.AreEqual(1, Count(onePass, "hint \"HintSpin\""), "one pass: " + onePass);
            NativeLog.BeginCapture();
            zone.SendMessage("OnTriggerExit", front);
            zone.SendMessage("OnTriggerExit", rear);
            zone.SendMessage("OnTriggerEnter", rear);
            Frames(5);
            string secondPass = NativeLog.EndCapture();
            Assert.AreEqual(1, Count(secondPass, "hint \"HintSpin\""), "the next pass: " + secondPass);
        }

        // A step zone's first step leaves time stopped when its hint is closed; the rider still in
        // the zone, the second step's hint follows and arms the challenge, and closing it lets
        // time run again. The first scene's start zone does the same with its three hints.
        [Test]
        public void AZoneShowsItsHintsInARowWhileTimeStaysStoppedBetweenThem()
        {
            // Each row: the scene, its start zone, the pictures in order.
            object[][] cases = {
                new object[] { "Tutorial2", "StepZoneStart", new[] { "HintStep1", "HintStep2" } },
                new object[] { "Tutorial1", "HintZoneStart", new[] { "HintPedal", "HintLean", "HintLand" } },
            };
            bool first = true;
            foreach (object[] row in cases)
            {
                if (!first)
                    StartAgain();
                first = false;
                string scene = (string)row[0];
                RiderByHand(scene);
                LevelFlowController flow = GameObject.Find(LevelObjectNames.LevelFlow).GetComponent<LevelFlowController>();
                GameObject.Find((string)row[1]).SendMessage("OnTriggerEnter", Part("FrontWheel"));
                UIAtlasSprite image = GameObject.Find(TutorialController.HintImageName).GetComponent<UIAtlasSprite>();
                string[] pictures = (string[])row[2];
                for (int i = 0; i < pictures.Length; ++i)
                {
                    Frames(30);
                    Assert.AreEqual(pictures[i], image.GetImageName(), scene + ": hint " + (i + 1));
                    Assert.IsTrue(flow.hintPanelOpen, scene + ": hint " + (i + 1) + " is open");
                    Assert.AreEqual(0f, Time.timeScale, scene + ": time stopped at hint " + (i + 1));
                    flow.DismissHintPanel();
                }
                Frames(60);
                Assert.IsFalse(flow.hintPanelOpen, scene + ": no hint after the last");
                Assert.AreEqual(pictures[pictures.Length - 1], image.GetImageName(), scene);
                Assert.Greater(Time.timeScale, 0f, scene + ": time runs again after the last");
                TutorialController controller = GameObject.Find(TrickAnimator.ReceiverName).GetComponent<TutorialController>();
                if (controller != null)
                {
                    Assert.AreEqual(3, controller.step, scene + ": at the first challenge");
                    Assert.IsTrue(controller.challengeArmed, scene + ": the first challenge armed");
                    Assert.AreEqual(controller.expectedTrickA, controller.expectedTrick, scene);
                }
            }
        }

        // A retry of the run starts the tutorial's steps again: from step 1 before the first
        // challenge was met, from step 4 after it; the hint zones' hold test and second sequence
        // end.
        [Test]
        public void ARetryStartsTheTutorialAgain()
        {
            // Each row: the challenge met at its checkpoint, the step after the retry.
            object[][] cases = { new object[] { false, 1 }, new object[] { true, 4 } };
            foreach (object[] row in cases)
            {
                if ((bool)row[0])
                    StartAgain();
                RideControls controls = RiderByHand("Tutorial2").GetComponent<RideControls>();
                TutorialController controller = GameObject.Find(TrickAnimator.ReceiverName).GetComponent<TutorialController>();
                controller.step = 3;
                controller.challengeArmed = true;
                controller.expectedTrick = controller.expectedTrickA;
                controller.challengeMet = (bool)row[0];
                controller.CheckChallenge();
                controls.RetryRun();
                Assert.AreEqual((int)row[1], controller.step, "met " + row[0]);
                Assert.IsFalse(controller.challengeArmed || controller.challengeMet, "met " + row[0]);
            }

            StartAgain();
            GameObject rider = RiderByHand("Tutorial1");
            TutorialHints hints = GameObject.Find(TrickAnimator.ReceiverName).GetComponent<TutorialHints>();
            hints.holdRequired = true;
            hints.stageB = 2;
            rider.GetComponent<RideControls>().RetryRun();
            Assert.IsFalse(hints.holdRequired);
            Assert.AreEqual(0, hints.stageB);
            Assert.IsTrue(hints.sequenceBClosed, "the hints shown once are not shown again");
        }
    }
}
