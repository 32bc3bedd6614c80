using System;
using System.Reflection;
using System.Threading;
using NUnit.Framework;
using OrbelEngine.SocialPlatforms;
using OrbelEngine.SocialPlatforms.GameCenter;
using OrbelEngine.SocialPlatforms.Impl;
using OrbelEngineInternal;

namespace OrbelEngine.Tests
{
    [TestFixture]
    public class GcLeaderboardTests
    {
        const BindingFlags kAny = BindingFlags.Instance | BindingFlags.Public | BindingFlags.NonPublic;

        // The Game Center layer makes requests and calls their result entries by name.
        static GcLeaderboard NewRequest(Leaderboard board)
        {
            return (GcLeaderboard)Activator.CreateInstance(typeof(GcLeaderboard), kAny, null, new object[] { board }, null);
        }

        static object Call(object target, string method, object argument)
        {
            return target.GetType().GetMethod(method, kAny).Invoke(target, new[] { argument });
        }

        static GcScoreData Record(int valueLow, int valueHigh, int date)
        {
            return new GcScoreData { category = "best.Level01", valueLow = valueLow, valueHigh = valueHigh, date = date,
                                     formattedValue = "shown", playerID = "G:7", rank = 3 };
        }

        [Test]
        public void ResultsConvertIntoTheLeaderboardTheRequestServes()
        {
            Leaderboard board = new Leaderboard();
            GcLeaderboard request = NewRequest(board);
            Assert.IsTrue((bool)Call(request, "Contains", board));
            Assert.IsFalse((bool)Call(request, "Contains", new Leaderboard()));

            // The value joins the high half and the low half read without its sign.
            var values = new[]
            {
                new { low = 5, high = 0, value = 5L },
                new { low = -1, high = 0, value = 4294967295L },
                new { low = 0, high = 1, value = 4294967296L },
                new { low = -1, high = -1, value = -1L },
                new { low = 5, high = -1, value = -4294967291L },
            };
            GcScoreData[] records = new GcScoreData[values.Length];
            for (int i = 0; i < values.Length; i++)
                records[i] = Record(values[i].low, values[i].high, 86400 * i);
            Call(request, "SetScores", records);
            Assert.AreEqual(values.Length, board.scores.Length);
            for (int i = 0; i < values.Length; i++)
            {
                IScore score = board.scores[i];
                Assert.AreEqual(values[i].value, score.value, "value " + i);
                Assert.AreEqual(new DateTime(1970, 1, 1).AddDays(i), score.date);
                Assert.AreEqual(DateTimeKind.Unspecified, score.date.Kind);
                Assert.AreEqual("best.Level01", score.leaderboardID);
                Assert.AreEqual("G:7", score.userID);
                Assert.AreEqual("shown", score.formattedValue);
                Assert.AreEqual(3, score.rank);
            }

            Call(request, "SetLocalScore", Record(9, 0, 0));
            Call(request, "SetMaxRange", 250u);
            Call(request, "SetTitle", "Best times");
            Assert.AreEqual(9L, board.localUserScore.value);
            Assert.AreEqual(new DateTime(1970, 1, 1), board.localUserScore.date);
            Assert.AreEqual(250u, board.maxRange);
            Assert.AreEqual("Best times", board.title);

            // A request without a leaderboard takes its results and changes nothing.
            GcLeaderboard orphan = NewRequest(null);
            Call(orphan, "SetScores", records);
            Call(orphan, "SetLocalScore", Record(1, 0, 0));
            Call(orphan, "SetMaxRange", 1u);
            Call(orphan, "SetTitle", "none");
            Assert.IsFalse((bool)Call(orphan, "Contains", board));
        }

        [Test]
        public void FinalisersQueueTheirReleasesForTheMainThreadsFrameEnd()
        {
            MainThreadReleaseQueue.ReleaseQueued();
            int mainThread = Thread.CurrentThread.ManagedThreadId;
            int ranOn = 0;
            bool afterFailure = false;
            // Made and dropped on another thread, so no stack of this one still holds the request.
            Thread other = new Thread(() =>
            {
                NewRequest(new Leaderboard());
                MainThreadReleaseQueue.Enqueue(() => ranOn = Thread.CurrentThread.ManagedThreadId);
                MainThreadReleaseQueue.Enqueue(() => { throw new InvalidOperationException("a failing release"); });
                MainThreadReleaseQueue.Enqueue(() => afterFailure = true);
            });
            other.Start();
            other.Join();
            GC.Collect();
            GC.WaitForPendingFinalizers();
            Assert.GreaterOrEqual(MainThreadReleaseQueue.queuedCount, 4, "the request's release and the three queued");
            Assert.AreEqual(0, ranOn, "nothing runs before the main thread asks");

            NativePlayer.Begin();
            NativeLog.BeginCapture();
            try
            {
                NativePlayer.Step(1);
            }
            finally
            {
                NativeLog.EndCapture();
                NativePlayer.End();
            }
            Assert.AreEqual(mainThread, ranOn);
            Assert.IsTrue(afterFailure, "a failing release does not stop the others");
            Assert.AreEqual(0, MainThreadReleaseQueue.queuedCount);
        }
    }
}
