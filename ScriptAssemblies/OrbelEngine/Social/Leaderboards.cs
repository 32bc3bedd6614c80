using System;
using System.Runtime.InteropServices;
using OrbelEngine.SocialPlatforms.Impl;
using OrbelEngineInternal;

namespace OrbelEngine.SocialPlatforms
{
    // A score of a player on a leaderboard.
    public partial interface IScore
    {
        string leaderboardID { get; set; }
        long value { get; set; }
        DateTime date { get; }
        string formattedValue { get; }
        string userID { get; }
        int rank { get; }
    }
}

namespace OrbelEngine.SocialPlatforms.Impl
{
    public partial class Score : IScore
    {
        string m_FormattedValue;
        string m_UserID;
        string m_LeaderboardID;
        DateTime m_Date;
        int m_Rank;
        long m_Value;

        public Score()
            : this(Leaderboard.kPlaceholder, -1)
        {
        }

        public Score(string leaderboardID, long value)
            : this(leaderboardID, value, UserProfile.kDefaultUserID, DateTime.Now, "", -1)
        {
        }

        public Score(string leaderboardID, long value, string userID, DateTime date, string formattedValue, int rank)
        {
            m_LeaderboardID = leaderboardID;
            m_Value = value;
            m_UserID = userID;
            m_Date = date;
            m_FormattedValue = formattedValue;
            m_Rank = rank;
        }

        public string leaderboardID { get { return m_LeaderboardID; } set { m_LeaderboardID = value; } }
        public long value { get { return m_Value; } set { m_Value = value; } }
        public DateTime date { get { return m_Date; } }
        public string formattedValue { get { return m_FormattedValue; } }
        public string userID { get { return m_UserID; } }
        public int rank { get { return m_Rank; } }

        public void ReportScore(Action<bool> callback)
        {
            SocialActivePlatform.instance.ReportScore(m_Value, m_LeaderboardID, callback);
        }

        internal void SetDate(DateTime date) { m_Date = date; }
        internal void SetFormattedValue(string value) { m_FormattedValue = value; }
        internal void SetUserID(string userID) { m_UserID = userID; }
        internal void SetRank(int rank) { m_Rank = rank; }

        public override string ToString()
        {
            return "rank " + m_Rank + ", value " + m_Value + ", board " + m_LeaderboardID + ", player " + m_UserID + ", on " + m_Date;
        }
    }

    // A leaderboard as the platforms fill it in: its scores, the local player's score, its title
    // and its number of ranks.
    public partial class Leaderboard : ILeaderboard
    {
        internal const string kPlaceholder = "no-leaderboard";

        IScore m_LocalUserScore = new Score(kPlaceholder, 0);
        IScore[] m_Scores = new IScore[0];
        string m_Title = kPlaceholder;
        string[] m_UserIDs = new string[0];
        // The board's own loading flag; scripts ask the active platform through `loading`.
        internal bool m_Loading;
        uint m_MaxRange;

        public Leaderboard()
        {
            id = kPlaceholder;
            range = new Range(1, 10);
            userScope = UserScope.Global;
            timeScope = TimeScope.AllTime;
        }

        public void SetUserFilter(string[] userIDs) { m_UserIDs = userIDs; }
        public void LoadScores(Action<bool> callback) { SocialActivePlatform.instance.LoadScores(this, callback); }
        public bool loading { get { return SocialActivePlatform.instance.GetLoading(this); } }
        public string id { get; set; }
        public UserScope userScope { get; set; }
        public Range range { get; set; }
        public TimeScope timeScope { get; set; }
        public IScore localUserScore { get { return m_LocalUserScore; } }
        public IScore[] scores { get { return m_Scores; } }
        public string title { get { return m_Title; } }
        public uint maxRange { get { return m_MaxRange; } }

        internal void SetLocalUserScore(IScore score) { m_LocalUserScore = score; }
        internal void SetMaxRange(uint maxRange) { m_MaxRange = maxRange; }
        internal void SetScores(IScore[] scores) { m_Scores = scores; }
        internal void SetTitle(string title) { m_Title = title; }
        internal string[] GetUserFilter() { return m_UserIDs; }

        public override string ToString()
        {
            return "board " + id + ", title " + m_Title + ", loading " + m_Loading + ", ranks " + range.from + "+" + range.count +
                   ", max range " + m_MaxRange + ", scores " + m_Scores.Length + ", users " + userScope + ", time " + timeScope +
                   ", filter " + m_UserIDs.Length;
        }
    }
}

namespace OrbelEngine.SocialPlatforms.GameCenter
{
    // A score as the Game Center layer hands it over.
    [StructLayout(LayoutKind.Sequential)]
    public struct GcScoreData
    {
        public string category;
        public int valueLow;
        public int valueHigh;
        public int date;
        public string formattedValue;
        public string playerID;
        public int rank;

        // The value joins the high half and the low half read as unsigned; the date counts seconds
        // from 1970-01-01.
        public Score ToScore()
        {
            long value = ((long)valueHigh << 32) + (uint)valueLow;
            DateTime when = new DateTime(1970, 1, 1, 0, 0, 0, 0).AddSeconds(date);
            return new Score(category, value, playerID, when, formattedValue, rank);
        }
    }

    // One leaderboard request: the Game Center layer's native request in the first field and the
    // leaderboard it fills in. The layer calls the Set members with its results.
    [StructLayout(LayoutKind.Sequential)]
    public sealed partial class GcLeaderboard
    {
        IntPtr m_InternalLeaderboard;
        Leaderboard m_GenericLeaderboard;

        internal GcLeaderboard(Leaderboard board)
        {
            m_GenericLeaderboard = board;
        }

        // The native request is released on the main thread, never on the finaliser's.
        ~GcLeaderboard()
        {
            MainThreadReleaseQueue.Enqueue(Dispose);
        }

        internal bool Contains(Leaderboard board)
        {
            return ReferenceEquals(m_GenericLeaderboard, board);
        }

        internal void SetScores(GcScoreData[] scoreDatas)
        {
            if (m_GenericLeaderboard == null)
                return;
            Score[] scores = new Score[scoreDatas.Length];
            for (int i = 0; i < scoreDatas.Length; i++)
                scores[i] = scoreDatas[i].ToScore();
            m_GenericLeaderboard.SetScores(scores);
        }

        internal void SetLocalScore(GcScoreData scoreData)
        {
            if (m_GenericLeaderboard != null)
                m_GenericLeaderboard.SetLocalUserScore(scoreData.ToScore());
        }

        internal void SetMaxRange(uint maxRange)
        {
            if (m_GenericLeaderboard != null)
                m_GenericLeaderboard.SetMaxRange(maxRange);
        }

        internal void SetTitle(string title)
        {
            if (m_GenericLeaderboard != null)
                m_GenericLeaderboard.SetTitle(title);
        }
    }
}
