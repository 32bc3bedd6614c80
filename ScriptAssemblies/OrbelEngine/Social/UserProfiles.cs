using System;

namespace OrbelEngine.SocialPlatforms.Impl
{
    public class UserProfile : IUserProfile
    {
        internal const string kDefaultUserName = "Unnamed rider";
        internal const string kDefaultUserID = "no-player";

        protected string m_UserName;
        protected string m_ID;
        protected Texture2D m_Image;
        protected bool m_IsFriend;
        protected UserState m_State;

        public UserProfile()
        {
            m_UserName = kDefaultUserName;
            m_ID = kDefaultUserID;
            m_Image = new Texture2D(32, 32);
            m_IsFriend = false;
            m_State = UserState.Offline;
        }

        public UserProfile(string name, string id, bool friend)
            : this(name, id, friend, UserState.Offline, new Texture2D(0, 0))
        {
        }

        public UserProfile(string name, string id, bool friend, UserState state, Texture2D image)
        {
            m_UserName = name;
            m_ID = id;
            m_IsFriend = friend;
            m_State = state;
            m_Image = image;
        }

        public string userName { get { return m_UserName; } }
        public string id { get { return m_ID; } }
        public bool isFriend { get { return m_IsFriend; } }
        public UserState state { get { return m_State; } }
        public Texture2D image { get { return m_Image; } }

        public void SetUserName(string name) { m_UserName = name; }
        public void SetUserID(string id) { m_ID = id; }
        public void SetImage(Texture2D image) { m_Image = image; }
        public void SetIsFriend(bool value) { m_IsFriend = value; }
        public void SetState(UserState state) { m_State = state; }

        public override string ToString()
        {
            return id + " | " + userName + " | " + isFriend + " | " + state;
        }
    }

    public class LocalPlayer : UserProfile, ILocalPlayer
    {
        IUserProfile[] m_Friends = new UserProfile[0];
        bool m_Authenticated;
        bool m_Underage;

        public LocalPlayer()
        {
        }

        public void Authenticate(Action<bool> callback)
        {
            SocialActivePlatform.instance.Authenticate(this, callback);
        }

        public void LoadFriends(Action<bool> callback)
        {
            SocialActivePlatform.instance.LoadFriends(this, callback);
        }

        public IUserProfile[] friends { get { return m_Friends; } }
        public bool authenticated { get { return m_Authenticated; } }
        public bool underage { get { return m_Underage; } }

        public void SetFriends(IUserProfile[] friends) { m_Friends = friends; }
        public void SetAuthenticated(bool value) { m_Authenticated = value; }
        public void SetUnderage(bool value) { m_Underage = value; }
    }

    public class Achievement : IAchievement
    {
        bool m_Completed;
        bool m_Hidden;
        DateTime m_LastReportedDate;

        public Achievement(string id, double percentCompleted, bool completed, bool hidden, DateTime lastReportedDate)
        {
            this.id = id;
            this.percentCompleted = percentCompleted;
            m_Completed = completed;
            m_Hidden = hidden;
            m_LastReportedDate = lastReportedDate;
        }

        public Achievement(string id, double percent)
            : this(id, percent, false, false, DateTime.MinValue)
        {
        }

        public Achievement()
            : this("no-achievement", 0.0)
        {
        }

        public void ReportProgress(Action<bool> callback)
        {
            SocialActivePlatform.instance.ReportProgress(id, percentCompleted, callback);
        }

        public string id { get; set; }
        public double percentCompleted { get; set; }
        public bool completed { get { return m_Completed; } }
        public bool hidden { get { return m_Hidden; } }
        public DateTime lastReportedDate { get { return m_LastReportedDate; } }

        public void SetCompleted(bool value) { m_Completed = value; }
        public void SetHidden(bool value) { m_Hidden = value; }
        public void SetLastReportedDate(DateTime date) { m_LastReportedDate = date; }

        public override string ToString()
        {
            return id + " | " + percentCompleted + " | " + completed + " | " + hidden + " | " + lastReportedDate;
        }
    }

    public class AchievementDescription : IAchievementDescription
    {
        string m_Title;
        Texture2D m_Image;
        string m_AchievedDescription;
        string m_UnachievedDescription;
        bool m_Hidden;
        int m_Points;

        public AchievementDescription(string id, string title, Texture2D image, string achievedDescription,
                                      string unachievedDescription, bool hidden, int points)
        {
            this.id = id;
            m_Title = title;
            m_Image = image;
            m_AchievedDescription = achievedDescription;
            m_UnachievedDescription = unachievedDescription;
            m_Hidden = hidden;
            m_Points = points;
        }

        public string id { get; set; }
        public string title { get { return m_Title; } }
        public Texture2D image { get { return m_Image; } }
        public string achievedDescription { get { return m_AchievedDescription; } }
        public string unachievedDescription { get { return m_UnachievedDescription; } }
        public bool hidden { get { return m_Hidden; } }
        public int points { get { return m_Points; } }

        public void SetImage(Texture2D image) { m_Image = image; }

        public override string ToString()
        {
            return id + " | " + title + " | " + achievedDescription + " | " + unachievedDescription + " | " + points + " | " + hidden;
        }
    }
}
