using System;
using System.Collections.Generic;

namespace OrbelEngine
{
    // A crash the player recorded in an earlier run. The list is read once per process, under
    // its lock, since reports may be asked for from any thread.
    public sealed partial class CrashReport
    {
        static List<CrashReport> internalReports;
        static readonly object reportsLock;

        readonly string id;
        public readonly DateTime time;
        public readonly string text;

        static CrashReport()
        {
            reportsLock = new object();
        }

        CrashReport(string id, DateTime time, string text)
        {
            this.id = id;
            this.time = time;
            this.text = text;
        }

        static int Compare(CrashReport c1, CrashReport c2)
        {
            long t1 = c1.time.Ticks;
            long t2 = c2.time.Ticks;
            return t1 > t2 ? 1 : t1 < t2 ? -1 : 0;
        }

        static void PopulateReports()
        {
            lock (reportsLock)
            {
                if (internalReports != null)
                    return;
                string[] ids = GetReports();
                internalReports = new List<CrashReport>(ids.Length);
                DateTime epoch = new DateTime(1970, 1, 1, 0, 0, 0, DateTimeKind.Utc);
                foreach (string id in ids)
                {
                    double secondsSinceEpoch;
                    string text = GetReportData(id, out secondsSinceEpoch);
                    internalReports.Add(new CrashReport(id, epoch.AddSeconds(secondsSinceEpoch), text));
                }
                internalReports.Sort(Compare);
            }
        }

        public static CrashReport[] reports
        {
            get
            {
                lock (reportsLock)
                {
                    PopulateReports();
                    return internalReports.ToArray();
                }
            }
        }

        public static CrashReport lastReport
        {
            get
            {
                lock (reportsLock)
                {
                    PopulateReports();
                    return internalReports.Count > 0 ? internalReports[internalReports.Count - 1] : null;
                }
            }
        }

        public static void RemoveAll()
        {
            foreach (CrashReport report in reports)
                report.Remove();
        }

        public void Remove()
        {
            if (!RemoveReport(id))
                return;
            lock (reportsLock)
            {
                internalReports.Remove(this);
            }
        }
    }
}
