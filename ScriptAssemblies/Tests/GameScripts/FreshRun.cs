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
