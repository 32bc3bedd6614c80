using System.IO;
using NUnit.Framework;
using OrbelEngine;
using OrbelEngine.Tests;

namespace GameScripts.Tests
{
    // The binding reaches the local Game Center file only on the handheld player platform.
    [TestFixture]
    public class GameCenterBindingTests
    {
        string m_File;

        [SetUp]
        public void UseOwnFile()
        {
            m_File = Path.Combine(Path.GetTempPath(), "orbel-game-tests-" + System.Guid.NewGuid().ToString("N") + ".gamecenter");
            NativePlayer.UseGameCenterFile(m_File);
        }

        [TearDown]
        public void Restore()
        {
            GameCenterBinding.platformQuery = () => Application.platform;
            NativePlayer.UseGameCenterFile(null);
            if (File.Exists(m_File))
                File.Delete(m_File);
        }

        static void ReportAll()
        {
            GameCenterBinding.ReportAchievement("ride.finish500", 100f);
            GameCenterBinding.ReportScore(3000000000L, "best.Level01");
            GameCenterBinding.GetAchievements();
            GameCenterBinding.ShowLeaderboardWithTimeScopeAndLeaderboardId(2, "best.Level01");
        }

        [Test]
        public void OtherPlatformsReachNothing()
        {
            foreach (RuntimePlatform other in new[] { (RuntimePlatform)0, (RuntimePlatform)7, (RuntimePlatform)9 })
            {
                GameCenterBinding.platformQuery = () => other;
                ReportAll();
                Assert.IsFalse(GameCenterBinding.IsPlayerAuthenticated(), other.ToString());
                Assert.IsFalse(File.Exists(m_File), other.ToString());
            }
        }

        [Test]
        public void TheHandheldPlayerKeepsAchievementsAndScores()
        {
            Assert.AreEqual(RuntimePlatform.IPhonePlayer, Application.platform, "this host is the handheld player");
            ReportAll();
            Assert.IsTrue(GameCenterBinding.IsPlayerAuthenticated());
            string[] lines = File.ReadAllLines(m_File);
            Assert.Contains("achievement\t100\tride.finish500", lines);
            Assert.Contains("score\t3000000000\tbest.Level01", lines);
        }
    }
}
