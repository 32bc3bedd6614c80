// The texts the level flow and the ride controls show.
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
}
