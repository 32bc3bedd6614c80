using System.Collections.Generic;
using System.Globalization;
using System.Collections;
using OrbelEngine;

// The scene names every change of scene goes by: each change passes through the loading scene,
// which loads the scene the store names (or the default scene when it names none).
public static class SceneNames
{
    public const string Loading = "Loading";
    public const string Default = "Level01";
    // The two linked scenes of the scene switch.
    public const string LinkedA = "Level01";
    public const string LinkedB = "Level02";
    // The level list, where a level's "Levels" button leads.
    public const string LevelList = "LevelList";
    public const string MainMenu = "MainMenu";
    public const string WorldSelect = "WorldSelect";
    public const int TutorialCount = 5;
    public const int LevelCount = 50;
    public const int LevelsPerWorld = 10;

    // The build's scenes in play order: the menus and the loading scene, the five tutorials, then
    // the fifty levels of the five worlds.
    public static readonly string[] BuildList = MakeBuildList();

    static string[] MakeBuildList()
    {
        List<string> list = new List<string> { MainMenu, WorldSelect, LevelList, Loading };
        for (int i = 1; i <= TutorialCount; ++i)
            list.Add("Tutorial" + i.ToString(CultureInfo.InvariantCulture));
        for (int i = 1; i <= LevelCount; ++i)
            list.Add(LevelScene(i));
        return list.ToArray();
    }

    // "Level01" .. "Level50".
    public static string LevelScene(int number)
    {
        return "Level" + number.ToString("00", CultureInfo.InvariantCulture);
    }
}

// The loading scene's one behaviour: once the music has faded out it frees what nothing uses any
// more and loads the wanted scene, which takes over at the next frame.
public class LoadingScreen : MonoBehaviour
{
    void Start()
    {
        Begin();
    }

    public void Begin()
    {
        SaveData store = SaveData.instance;
        if (store == null || !store.musicFading)
            LoadTarget();
        else
            StartCoroutine("WaitForMusicSequence");
    }

    IEnumerator WaitForMusicSequence()
    {
        while (SaveData.instance != null && SaveData.instance.musicFading)
            yield return null;
        LoadTarget();
    }

    // A target the build does not have is the engine's to report; the default scene is loaded
    // instead, so the player never stays on the loading scene.
    public void LoadTarget()
    {
        Resources.UnloadUnusedAssets();
        SaveData store = SaveData.instance;
        string target = store != null ? store.targetScene : "";
        if (string.IsNullOrEmpty(target))
            target = SceneNames.Default;
        if (!Application.CanStreamedLevelBeLoaded(target))
        {
            Debug.LogError("LoadingScreen: no scene \"" + target + "\" in the build; loading \"" + SceneNames.Default + "\"");
            target = SceneNames.Default;
        }
        Debug.Log("LoadingScreen: loading \"" + target + "\"");
        Application.LoadLevel(target);
        if (store != null)
            store.targetScene = "";
    }
}

// Placed in the two linked scenes: once the rider has started, switches to the other one (or
// from the first to the default scene) through the loading scene. Reached by message.
public class SceneSwitchTrigger : MonoBehaviour
{
    public RiderState rider;

    public void Switch()
    {
        if (rider == null || !rider.riding)
            return;
        SaveData store = SaveData.instance;
        if (store != null)
        {
            string scene = Application.loadedLevelName;
            if (scene == SceneNames.LinkedA)
                store.targetScene = SceneNames.Default;
            else if (scene == SceneNames.LinkedB)
            {
                store.targetScene = SceneNames.LinkedA;
                store.menuPage = 1;
                store.currentLevelName = "";
            }
            else
            {
                store.targetScene = SceneNames.LinkedB;
                store.panelPosition = Vector3.zero;
                store.panelClipOffset = Vector2.zero;
                store.panelItemPosition = Vector3.zero;
            }
        }
        Application.LoadLevel(SceneNames.Loading);
    }
}

// Does nothing; scenes that carry it load.
public class EmptyBehaviour2 : MonoBehaviour
{
    void Start() {}
    void Update() {}
}
