using System.IO;
using NUnit.Framework;
using OrbelEngine;
using OrbelEngine.Tests;

namespace GameScripts.Tests
{
    // A fresh game stepped at 60 frames a second with one physics step a frame, whose Game Center
    // reports go to a file of the test's own.
    public class FreshRun : FreshGame
    {
        protected const double kFrame = 1.0 / 60.0;
        string m_GameCenterFile;
        float m_FixedStepBefore;

        [SetUp]
        public void UseOwnGameCenterFile()
        {
            m_GameCenterFile = Path.Combine(Path.GetTempPath(), "orbel-run-tests-" + System.Guid.NewGuid().ToString("N") + ".gamecenter");
            NativePlayer.UseGameCenterFile(m_GameCenterFile);
            m_FixedStepBefore = Time.fixedDeltaTime;
            Time.fixedDeltaTime = (float)kFrame;
        }

        [TearDown]
        public void RestoreGameCenter()
        {
            Time.fixedDeltaTime = m_FixedStepBefore;
            NativePlayer.UseGameCenterFile(null);
            if (File.Exists(m_GameCenterFile))
                File.Delete(m_GameCenterFile);
        }

        // The next row of a table of cases starts from a fresh game.
        protected void StartAgain()
        {
            RestoreGameCenter();
            Clean();
            StartFresh();
            UseOwnGameCenterFile();
        }

        // Level01 (or another level) with its rider ridden by hand: the rider's physics, animation,
        // controls and state switched off, the state riding and launched with no platform under
        // the sensor points; the rider's object.
        protected GameObject RiderByHand(string level = LevelObjectNames.FirstLevel)
        {
            LoadLevel(level);
            // The first frames after the load are longer than the others.
            Frames(3);
            GameObject rider = GameObject.Find(LevelObjectNames.Rider);
            rider.GetComponent<RiderPhysics>().enabled = false;
            rider.GetComponent<RiderAnimation>().enabled = false;
            rider.GetComponent<RideControls>().enabled = false;
            RiderState state = rider.GetComponent<RiderState>();
            state.enabled = false;
            state.riding = state.launched = true;
            state.frontPointClear = state.rearPointClear = true;
            return rider;
        }

        protected static void Frames(int count)
        {
            for (int i = 0; i < count; ++i)
                NativePlayer.StepFrameOf(kFrame);
        }

        protected string[] GameCenterLines()
        {
            return File.Exists(m_GameCenterFile) ? File.ReadAllLines(m_GameCenterFile) : new string[0];
        }
    }
}
