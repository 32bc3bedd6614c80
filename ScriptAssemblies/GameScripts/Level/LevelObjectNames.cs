// The names of the level scenes' objects that the game's scripts find with GameObject.Find. The
// data builder writes the game's levels with the same names (Tools/DemoData/GameLevel.cpp).
public static class LevelObjectNames
{
    // The scenes.
    public const string FirstLevel = "Level01";

    // The rider and its named parts (the rider state's probes and figure are RiderState's names).
    public const string Rider = "Rider";
    public const string FrontWheel = "FrontWheel";
    public const string RearWheel = "RearWheel";
    public const string BodyParent = "BikeBodyParent";
    public const string RiderHead = "RiderHead";
    public const string RiderTorso = "RiderTorso";
    public const string MainCamera = "Main Camera";
    // The rider figure's clips: the base pose, the launch, the ride-off, the finish, the lean
    // strip of 62 poses and the trick pose.
    public const string IdleClip = "Idle";
    public const string LaunchClip = "Launch";
    public const string RideOffClip = "RideOff";
    public const string FinishClip = "Finish";
    public const string LeanClip = "RideLean";
    public const string TrickClip = "TrickPose";

    // The level's surfaces.
    public const string Ground = "Ground";
    public const string SlowGround = "SlowGround";
    public const string Platform = "Platform";
    public const string DeadlyBlock = "DeadlyBlock";
    public const string FinishZone = "FinishZone";

    // The store that survives scene loads.
    public const string Store = "SaveData";

    // The level flow's object (RideControls.LevelFlowName) and what it finds by name.
    public const string LevelFlow = RideControls.LevelFlowName;
    public const string HudRoot = "HudRoot";
    public static readonly string[] HudControls = {
        "HudControl1", "HudControl2", "HudControl3", "HudControl4", "HudControl5", "HudControl6",
        "HudControl7", "HudControl8", "HudControl9", "HudControl10", "HudControl11",
    };
    public const string RunButton = "RunButton";
    public static readonly string[] EndButtons = {
        "EndButton1", "EndButton2", "EndButton3", "EndButton4", "EndButton5", "EndButton6", "EndButton7", "EndButton8",
    };
    public const string ControlIconB = "ControlIconB";
    public const string StateIconB = "StateIconB";
    public const string TutorialSwitchA = "TutorialSwitchA";
    public const string TutorialSwitchB = "TutorialSwitchB";
    public const string PausePanel = "PausePanel";
    public const string PauseTween = "PauseTween";
    public const string PauseResume = "ResumeButton";
    public const string HintPanel = "HintPanel";
    public const string HintMover = "HintMover";
    public const string HintClose = "HintClose";
    public const string LevelMenuPanel = "LevelMenuPanel";
    public const string LevelMenuHiddenMark = "LevelMenuHidden";
    public const string LevelMenuShownMark = "LevelMenuShown";
    public const string MessageObject = "MessageLine";
    public const string MessageAnchor = "MessageAnchor";
    public const string MessageUnderlay = "MessageUnderlay";
    public const string InfoPanel = "InfoPanel";
    public const string InfoTitle = "InfoTitle";
    public const string InfoBody = "InfoBody";
    public const string RecordPanel = "RecordPanel";
    public const string EndPanel = "EndPanel";
    public const string EndPanelHiddenMark = "EndPanelHidden";
    public const string EndPanelShownMark = "EndPanelShown";
    public const string TrickList = "TrickList";
    public const string TrickListAnchor = "TrickListAnchor";
    public const string ComboPoints = "ComboPoints";
    public const string StartFade = "StartFade";
    public const string CameraRollPrompt = "CameraRollPrompt";

    // The on-screen controls (RideControls' names) and the screen recorder.
    public const string TouchControls = "Touch Controls";
    public const string ScreenRecorder = "Screen Recorder";
}
