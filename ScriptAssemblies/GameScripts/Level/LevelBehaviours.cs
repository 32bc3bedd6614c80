using OrbelEngine;

// Small behaviours of the level and menu scenes; they do their work once their scenes exist.

// Dresses the rider with the body and accent the player chose.
public class LevelSelection : MonoBehaviour {}


// Starts the level-finish sequence when the rider state allows it.
public class StateAchievementTrigger : MonoBehaviour {}

// Switches the level panel's page.
public class LevelPanelPageButton : MonoBehaviour {}

// Fixes the frame rate and lowers the resolution on two device generations.
public class StartupSettings : MonoBehaviour {}

// Queries the platform.
public class PlatformCheck : MonoBehaviour {}

// Cross-fades a menu backdrop as a scroll view moves.
public class ScrollPageBackdrop : MonoBehaviour {}

// Shows how many goal marks of a world are earned.
public class CompletionCounter : MonoBehaviour {}

// The goal state of the current level and the point milestones a run reaches.
public class ProgressData : MonoBehaviour
{
    public void ResetRunGoals() {}
}

// The end of a level: completion, achievements and milestones.
public class LevelAchievements : MonoBehaviour {}

// The level-menu panel of a level scene.
public class LevelMenu : MonoBehaviour
{
    public void UpdateResults() {}
    public void Refresh() {}
}

// The detail card of one level in the level-select screen.
public class LevelPanel : MonoBehaviour
{
    public void ShowPage(int page) {}
}

// The loading scene's behaviour: loads the scene the save data names.
public class LoadingScreen : MonoBehaviour {}

// The achievement rules and what a run has met of them.
public class AchievementCenter : MonoBehaviour
{
    // The shared service the menus and the ride controls report to.
    public static AchievementCenter instance;

    // Forgets the conditions the service met in the current run.
    public static void ResetRunProgress(AchievementCenter service) {}
}

// Fades a button's material.
public class ButtonMaterialFader : MonoBehaviour {}

// Shows the frame rate.
public class FrameRateDisplay : MonoBehaviour {}

// Resumes and loads the scene to return to.
public class ResumeAndLoadButton : MonoBehaviour {}

// Loads a scene when clicked.
public class SceneLoadButton : MonoBehaviour {}

// The side-view camera of a run.
public class FollowCamera : MonoBehaviour
{
    public void SnapToTarget() {}
}

// A camera that keeps a fixed horizontal offset and depth and corrects only the height.
public class SimpleFollowCamera : MonoBehaviour {}
