using System;
using OrbelEngineInternal;

namespace OrbelEngine
{
    // Calendar units of a repeat interval (bit values of the platform).
    public enum CalendarUnit
    {
        Era = 2,
        Year = 4,
        Month = 8,
        Day = 16,
        Hour = 32,
        Minute = 64,
        Second = 128,
        Week = 256,
        Weekday = 512,
        WeekdayOrdinal = 1024,
        Quarter = 2048
    }

    // Calendars a repeating notification can count in.
    public enum CalendarIdentifier
    {
        GregorianCalendar = 0,
        BuddhistCalendar = 1,
        ChineseCalendar = 2,
        HebrewCalendar = 3,
        IslamicCalendar = 4,
        IslamicCivilCalendar = 5,
        JapaneseCalendar = 6,
        RepublicOfChinaCalendar = 7,
        PersianCalendar = 8,
        IndianCalendar = 9,
        ISO8601Calendar = 10
    }

    // What a remote notification may do when it arrives (bits).
    [Flags]
    public enum RemoteNotificationType
    {
        None = 0,
        Badge = 1,
        Sound = 2,
        Alert = 4
    }

    // An alert the application schedules for a date or shows at once. Each object owns its
    // platform notification; those handed out by NotificationServices own copies.
    public sealed partial class LocalNotification
    {
        internal IntPtr m_Ptr;

        // Ticks of 2001-01-01 00:00:00 UTC, the platform's reference date.
        private static long m_NSReferenceDateTicks = new DateTime(2001, 1, 1, 0, 0, 0, DateTimeKind.Utc).Ticks;

        public LocalNotification()
        {
            InitWrapper();
        }

        // The finaliser thread must not free the platform notification: the main thread does.
        ~LocalNotification()
        {
            MainThreadReleaseQueue.Enqueue(() => Destroy());
        }

        // The date has no kind: a value read and written back unchanged counts as local time.
        public DateTime fireDate
        {
            get { return new DateTime((long)(GetFireDate() * 10000000.0) + m_NSReferenceDateTicks); }
            set { SetFireDate((value.ToUniversalTime().Ticks - m_NSReferenceDateTicks) / 10000000.0); }
        }
    }

    // A remote notification the application received.
    public sealed partial class RemoteNotification
    {
        internal IntPtr m_Ptr;

        // Scripts receive remote notifications only from NotificationServices.
        private RemoteNotification()
        {
        }

        // The finaliser thread must not free the received record: the main thread does.
        ~RemoteNotification()
        {
            MainThreadReleaseQueue.Enqueue(() => Destroy());
        }
    }

    // Scheduling local notifications, registering for remote ones, and the notifications the
    // application received.
    public sealed partial class NotificationServices
    {
        public static LocalNotification[] localNotifications
        {
            get
            {
                int count = localNotificationCount;
                LocalNotification[] result = new LocalNotification[count];
                for (int i = 0; i < count; ++i)
                    result[i] = GetLocalNotification(i);
                return result;
            }
        }

        public static RemoteNotification[] remoteNotifications
        {
            get
            {
                int count = remoteNotificationCount;
                RemoteNotification[] result = new RemoteNotification[count];
                for (int i = 0; i < count; ++i)
                    result[i] = GetRemoteNotification(i);
                return result;
            }
        }
    }
}
