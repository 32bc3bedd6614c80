// Every text the game shows, in one table: the level flow's messages (21 success and 32 crash
// texts, the goal notices, the recording messages), the tutorials' hints, the goal lines of the
// level menu, the level list's panels and cards, the menus' and the milestones' texts. The
// scripts that show a text name it through their own constant, set from here.
public static class LevelTexts
{
    public static readonly string[] Success = {
        "Clean ride!", "Nailed it!", "Smooth!", "Level done!", "Sweet line!", "Right on!", "Stylish!",
        "Flawless!", "Well ridden!", "Top run!", "Made it!", "Solid!", "Awesome!", "Perfect landing!",
        "Big finish!", "Class act!", "Nice flow!", "Too easy!", "On fire!", "Legend!", "Finish line!",
    };

    public static readonly string[] Crash = {
        "Ouch!", "Bail!", "Wipe out!", "Faceplant!", "That hurt!", "Try again!", "So close!",
        "Gravity wins!", "Down you go!", "Eat dirt!", "Not like that!", "Crunch!", "Whoops!",
        "Yard sale!", "Slammed!", "Tumble!", "Splat!", "Off the bike!", "Rough landing!", "Nope!",
        "Walk it off!", "Bruised!", "Missed it!", "Oof!", "Shake it off!", "Going down!", "Thud!",
        "Oh no!", "Brakes next time!", "Flat out!", "Rag doll!", "Again!",
    };

    public const string NewBest = "New best score!";

    public static readonly string[] Notifications = {
        "Combo goal reached!", "Score goal reached!", "Trick goal reached!",
    };

    public static readonly string[] TutorialIntro = {
        "Hold the pedal to ride", "Lean to keep your balance", "Flip in the air",
        "Chain tricks into combos", "Put it all together",
    };

    // The count texts of the two flip kinds, for 0 to 4 flips of a combo.
    public static readonly string[] KindTwoCounts = { "", "Backflip", "Double_Backflip", "Triple_Backflip", "Quad_Backflip" };
    public static readonly string[] KindThreeCounts = { "", "Frontflip", "Double_Frontflip", "Triple_Frontflip", "Quad_Frontflip" };

    public const string Pause = "Paused";
    public const string Recording = "Recording";
    public const string RecordingRefused = "The camera roll is off limits: no recording";
    public const string UnsupportedDevice = "This device cannot record";
    public const string NoPhotoAccess = "Allow photo access to record";
    public const string NoDiscSpace = "Not enough space to record";

    // The ride's own messages.
    public const string ImpactText = "Too hard!";
    public const string BackBoostText = "Back boost";
    public const string ForwardBoostText = "Forward boost";

    // The tutorials' hints.
    public const string HoldFailText = "Keep holding!";

    // The level menu's goal lines (each number between its prefix and suffix).
    public const string GoalsHeading = "Goals";
    public const string ScoreGoalPrefix = "Score ";
    public const string PointsSuffix = " points";
    public const string ComboGoalPrefix = "Get a ";
    public const string ComboGoalSuffix = " point combo";
    public const string ComboGoalVowelPrefix = "Get an ";
    public const string TierLocked = "Earn the tier before";
    public const string BestPrefix = "Best: ";
    public const string SignIn = "Sign in to Game Center to see the leaderboard";
    public static readonly string[] TierDone = { "Tier 1 done: on to tier 2!", "Tier 2 done: on to tier 3!", "Every goal done!" };

    // The level list's detail panels.
    public const string ModeTwoScorePrefix = "Score at least ";
    public const string ComboSuffix = " combo";
    public const string PanelLocked = "Locked";
    public const string RunsCaption = "Runs: ";

    // The level cards.
    public const string CardComboPrefix = "Combo of ";
    public const string PageLocked = "Earn the page before";

    // The world buttons.
    public const string StarToGo = " star to go";
    public const string StarsToGo = " stars to go";
    public const string Percent = "%";

    // The milestones: titles and details in the milestone table's order, and the level end's
    // lines about them.
    public static readonly string[] MilestoneTitles = {
        "Second world", "Third world", "Tilt flicks", "Fourth world", "Fifth world", "Stick toggle", "Gallery", "Finale",
    };
    public const string NewWorldDetail = "Unlocks a new world.";
    public static readonly string[] MilestoneDetails = {
        NewWorldDetail, NewWorldDetail, "Flick the device to boost off a jump.", NewWorldDetail, NewWorldDetail,
        "Double-tap the stick to switch trick modes.", "The gallery opens in the main menu.", "Every goal of every level earned.",
    };
    public const string MorePointsEnd = " more points for the next reward.";
    public const string UnlockedPrefix = "Unlocked: ";
}
