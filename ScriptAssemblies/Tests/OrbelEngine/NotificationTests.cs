using System;
using System.Collections;
using System.Collections.Generic;
using System.Threading;
using NUnit.Framework;
using OrbelEngine;
using OrbelEngineInternal;

namespace OrbelEngine.Tests
{
    [TestFixture]
    public class NotificationTests
    {
        [SetUp]
        public void StartPlatform()
        {
            NotificationTestPlatform.Start();
        }

        static RemoteNotification Receive(string payload)
        {
            Assert.IsTrue(NotificationTestPlatform.Feed("frame 0 remote-notification " + payload));
            return NotificationServices.GetRemoteNotification(NotificationServices.remoteNotificationCount - 1);
        }

        [Test]
        public void RemotePayloadsAreReadAsTheAlertSays()
        {
            RemoteNotification plain = Receive("{\"aps\": {\"alert\": \"New track\", \"badge\": 3, \"sound\": \"ding\"}, \"track\": 4}");
            Assert.AreEqual("New track", plain.alertBody);
            Assert.IsTrue(plain.hasAction);
            Assert.AreEqual(3, plain.applicationIconBadgeNumber);
            Assert.AreEqual("ding", plain.soundName);
            Assert.AreEqual(1, plain.userInfo.Count);
            Assert.AreEqual(4L, plain.userInfo["track"]);

            RemoteNotification noView = Receive("{\"aps\": {\"alert\": {\"body\": \"Hi\", \"show-view\": false}}}");
            Assert.AreEqual("Hi", noView.alertBody);
            Assert.IsFalse(noView.hasAction);

            // Only "aps": no user info, which scripts read as an empty table; absent texts are "".
            RemoteNotification bare = Receive("{\"aps\": {}}");
            Assert.IsNotNull(bare.userInfo);
            Assert.AreEqual(0, bare.userInfo.Count);
            Assert.AreEqual("", bare.alertBody);
            Assert.AreEqual("", bare.soundName);
            Assert.AreEqual(3, NotificationServices.remoteNotifications.Length);
        }

        [Test]
        public void PayloadsThatDoNotParseAddNothing()
        {
            NativeLog.BeginCapture();
            Assert.IsTrue(NotificationTestPlatform.Feed("frame 0 remote-notification {\"aps\": [1, 2\nframe 1 remote-notification [1]"));
            NativeLog.EndCapture();
            Assert.AreEqual(2, NativeLog.ErrorCount());
            Assert.AreEqual(0, NotificationServices.remoteNotificationCount);
            Assert.AreEqual(0, NotificationTestPlatform.PostedCount("kOrbelDidReceiveRemoteNotification"));
        }

        [Test]
        public void UserInfoKeepsItsValuesOnTheWayThroughThePlatform()
        {
            LocalNotification n = new LocalNotification();
            Hashtable info = new Hashtable();
            info["bytes"] = new List<byte> { 1, 2, 250 };
            info["empty"] = new ArrayList();
            info["big"] = (1L << 40) + 7;
            info["small"] = 5;
            info["f"] = 1.5f;
            info["d"] = 2.25;
            info["yes"] = true;
            info["list"] = new ArrayList { "a", 1, null };
            info["when"] = new DateTime(2020, 5, 1, 12, 0, 0, DateTimeKind.Utc);
            info["nested"] = new Hashtable { { "k", "v" } };
            n.userInfo = info;

            IDictionary back = n.userInfo;
            ArrayList bytes = (ArrayList)back["bytes"];
            Assert.AreEqual(3, bytes.Count);
            Assert.IsInstanceOf<byte>(bytes[0]);
            Assert.AreEqual((byte)250, bytes[2]);
            Assert.AreEqual(0, ((ArrayList)back["empty"]).Count);
            // All 64 bits of an Int64 survive.
            Assert.IsInstanceOf<long>(back["big"]);
            Assert.AreEqual((1L << 40) + 7, back["big"]);
            Assert.AreEqual(5, back["small"]);
            Assert.AreEqual(1.5f, back["f"]);
            Assert.AreEqual(2.25, back["d"]);
            Assert.AreEqual(true, back["yes"]);
            Assert.AreEqual(new ArrayList { "a", 1 }, back["list"]);
            Assert.AreEqual(new DateTime(2020, 5, 1, 12, 0, 0).Ticks, ((DateTime)back["when"]).Ticks);
            Assert.AreEqual("v", ((IDictionary)back["nested"])["k"]);

            n.userInfo = null;
            Assert.AreEqual(0, n.userInfo.Count);
        }

        [Test]
        public void UnconvertibleValuesRaiseAndLeaveTheUserInfo()
        {
            LocalNotification n = new LocalNotification();
            n.userInfo = new Hashtable { { "kept", 1 } };
            foreach (Hashtable bad in new[] { new Hashtable { { "o", new object() } }, new Hashtable { { 1, "int key" } },
                                              new Hashtable { { "mixed", new ArrayList { (byte)1, 2 } } } })
            {
                OrbelException e = Assert.Throws<OrbelException>(() => n.userInfo = bad);
                Assert.AreEqual("Invalid key/value type.", e.Message);
            }
            Assert.AreEqual(1, n.userInfo["kept"]);
        }

        [Test]
        public void CalendarsTimeZonesAndDates()
        {
            LocalNotification n = new LocalNotification();
            Assert.AreEqual(CalendarIdentifier.GregorianCalendar, n.repeatCalendar);
            n.repeatCalendar = CalendarIdentifier.HebrewCalendar;
            n.repeatCalendar = (CalendarIdentifier)11;
            n.repeatCalendar = (CalendarIdentifier)(-1);
            Assert.AreEqual(CalendarIdentifier.HebrewCalendar, n.repeatCalendar);

            n.repeatInterval = CalendarUnit.Week;
            Assert.AreEqual(CalendarUnit.Week, n.repeatInterval);

            Assert.IsNull(n.timeZone);
            n.timeZone = "Europe/Paris";
            Assert.AreEqual("Europe/Paris", n.timeZone);
            n.timeZone = "../../etc/passwd";
            Assert.IsNull(n.timeZone);

            // A date of UTC kind is written back exactly.
            DateTime utc = new DateTime(2027, 1, 2, 3, 4, 5, DateTimeKind.Utc);
            n.fireDate = utc;
            Assert.AreEqual(utc.Ticks, n.fireDate.Ticks);

            Assert.IsNull(n.alertBody);
            n.alertBody = "Ride!";
            Assert.AreEqual("Ride!", n.alertBody);
            n.alertBody = null;
            Assert.IsNull(n.alertBody);
            Assert.IsTrue(n.hasAction);
            Assert.IsNotNull(LocalNotification.defaultSoundName);
        }

        [Test]
        public void ScheduledNotificationFiresOnceOnTheSteppedClock()
        {
            LocalNotification n = new LocalNotification();
            n.alertBody = "Your bike is ready";
            n.fireDate = DateTime.Now;   // a date of unspecified kind counts as local time
            n.fireDate = n.fireDate.AddSeconds(5);
            NotificationServices.ScheduleLocalNotification(n);
            Assert.AreEqual(1, NotificationServices.scheduledLocalNotifications.Length);
            NotificationTestPlatform.Advance(4);
            Assert.AreEqual(0, NotificationServices.localNotificationCount);
            NotificationTestPlatform.Advance(1.5);
            NotificationTestPlatform.Advance(10);
            Assert.AreEqual(1, NotificationServices.localNotificationCount);
            Assert.AreEqual("Your bike is ready", NotificationServices.localNotifications[0].alertBody);
            Assert.AreEqual(0, NotificationServices.scheduledLocalNotifications.Length);

            // A copy handed out cancels what was scheduled.
            NotificationServices.ScheduleLocalNotification(n);
            NotificationServices.CancelLocalNotification(NotificationServices.scheduledLocalNotifications[0]);
            Assert.AreEqual(0, NotificationServices.scheduledLocalNotifications.Length);

            NotificationServices.PresentLocalNotificationNow(n);
            Assert.AreEqual(2, NotificationServices.localNotificationCount);
            NotificationServices.ClearLocalNotifications();
            Assert.AreEqual(0, NotificationServices.localNotificationCount);
        }

        [Test]
        public void IndexesOutsideTheListsAndNullNotificationsRaise()
        {
            Assert.IsTrue(NotificationTestPlatform.Feed("frame 0 local-notification hello"));
            Assert.AreEqual(1, NotificationServices.localNotificationCount);
            foreach (int i in new[] { 1, -1 })
            {
                OrbelException e = Assert.Throws<OrbelException>(() => NotificationServices.GetLocalNotification(i));
                Assert.AreEqual("Index out of bounds.", e.Message);
                Assert.Throws<OrbelException>(() => NotificationServices.GetRemoteNotification(i));
            }
            Assert.Throws<NullReferenceException>(() => NotificationServices.ScheduleLocalNotification(null));
            Assert.Throws<NullReferenceException>(() => NotificationServices.PresentLocalNotificationNow(null));
            Assert.Throws<NullReferenceException>(() => NotificationServices.CancelLocalNotification(null));
        }

        [Test]
        public void RemoteRegistrationFailsOnThisHost()
        {
            NotificationServices.RegisterForRemoteNotificationTypes(RemoteNotificationType.Alert | RemoteNotificationType.Badge);
            Assert.IsNull(NotificationServices.registrationError);
            NotificationTestPlatform.Advance(0.1);
            Assert.AreEqual("remote notifications are not available", NotificationServices.registrationError);
            Assert.IsNull(NotificationServices.deviceToken);
            Assert.AreEqual(RemoteNotificationType.None, NotificationServices.enabledRemoteNotificationTypes);
            NotificationServices.UnregisterForRemoteNotifications();
            Assert.IsNull(NotificationServices.registrationError);
        }

        [Test]
        public void FinalisedNotificationsAreFreedByTheMainThread()
        {
            // Garbage of earlier tests is handed over and released first.
            GC.Collect();
            GC.WaitForPendingFinalizers();
            MainThreadReleaseQueue.ReleaseQueued();
            // Made on a thread of their own, so no reference stays on this thread's stack.
            Thread maker = new Thread(() => {
                for (int i = 0; i < 20; ++i)
                    new LocalNotification().alertBody = "dropped";
            });
            maker.Start();
            maker.Join();
            GC.Collect();
            GC.WaitForPendingFinalizers();
            Assert.GreaterOrEqual(MainThreadReleaseQueue.queuedCount, 20, "the finaliser thread only hands the notifications over");
            Assert.GreaterOrEqual(MainThreadReleaseQueue.ReleaseQueued(), 20);
        }

        [Test]
        public void OpenURLPostsTheArgumentsGiven()
        {
            Assert.IsTrue(NotificationTestPlatform.Feed("frame 0 open-url orbel://ride?level=2"));
            Assert.AreEqual(1, NotificationTestPlatform.PostedCount("kOrbelOnOpenURL"));
            Assert.AreEqual("url", NotificationTestPlatform.PostedKeys("kOrbelOnOpenURL"));
            Assert.IsTrue(NotificationTestPlatform.Feed("frame 0 open-url https://example.org/ mail"));
            Assert.AreEqual("url,sourceApplication", NotificationTestPlatform.PostedKeys("kOrbelOnOpenURL"));
        }
    }
}
