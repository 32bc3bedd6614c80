using System.Collections;
using OrbelEngine;

// The main menu scene's controller: its three pages and their slides, the start object's intro,
// the one-time hint on a menu button, the world and level stepper, the audio mode, the two
// unlockable gameplay options and the outbound links. Every setting is an integer preference.
public class MainMenuController : MonoBehaviour
{
    // Objects found by name at start.
    public const string MainPanelName = "MainPanel";
    public const string StartObjectName = "StartObject";
    public static readonly string[] Page1PartNames = { "Page1A", "Page1B", "Page1C" };
    public const string Page2Name = "Page2";
    public const string Page3Name = "Page3";
    public const string BackControlName = "BackControl";
    public const string Page2DetailName = "Page2Detail";
    public const string Page3DetailName = "Page3Detail";
    public const string Page3SubPanelName = "Page3Sub";
    public static readonly string[] PageButtonNames = { "PageEntry1", "PageEntry2", "PageEntry3" };
    public const string MarkerName = "PageMarker";
    public const string WorldButtonName = "WorldStepButton";
    public const string LevelButtonName = "LevelStepButton";
    public const string LevelSelectionName = "RiderDress";
    public const string AudioAllName = "AudioAll";
    public const string AudioEffectsName = "AudioEffects";
    public const string AudioMuteName = "AudioMute";
    public const string OptionXOnName = "OptionXOn";
    public const string OptionXOffName = "OptionXOff";
    public const string OptionYOnName = "OptionYOn";
    public const string OptionYOffName = "OptionYOff";
    public const string HintButtonName = "HintButton";
    public const string HintPointerName = "HintPointer";

    // The preference keys the menu writes. The stepper's two are the rider dress's choices: its
    // "world" picks one of the six bodies, its "level" one of the ten accents.
    public const string SelectedLevelKey = GameKeys.AccentChoiceKey;
    public const string SelectedWorldKey = GameKeys.BodyChoiceKey;
    public const string AudioAllKey = GameKeys.SoundAllKey;
    public const string AudioEffectsKey = GameKeys.SoundEffectsOnlyKey;
    public const string AudioMuteKey = GameKeys.SoundMuteKey;
    public const string OptionXAvailableKey = "Feature.1";
    public const string OptionXKey = GameKeys.PlatformRidingKey;
    public const string OptionYAvailableKey = "Feature.2";
    public const string OptionYKey = GameKeys.RiderAssistKey;
    public const string HintSeenKey = GameKeys.MenuStartedKey;

    public const string IntroRoutine = "Intro";
    public const string SlideRoutine = "SlideReenable";
    public const string StartEffectRoutine = "StartEffectOff";
    public const string HintClearRoutine = "HintClear";

    public static readonly string[] LinkAddresses = {
        "https://orbel.example/rider", "https://orbel.example/rider/news", "https://orbel.example/rider/help",
        "https://orbel.example/rider/credits", "https://orbel.example/rider/privacy",
    };
    public static readonly string[] AppAddresses = { "orbelsocial://rider", "orbelvideo://rider" };
    public static readonly string[] AppWebAddresses = { "https://social.orbel.example/rider", "https://video.orbel.example/rider" };

    public static readonly Color Orange = new Color(1f, 2f / 3f, 0f, 1f);
    public static readonly Color HintPressed = new Color(1f, 64f / 255f, 0f, 1f);

    [System.NonSerialized] public TransformTween mainPanelTween;
    [System.NonSerialized] public GameObject startObject;
    [System.NonSerialized] public TweenBase startObjectTween;
    [System.NonSerialized] public TransformTween startObjectSlide;
    [System.NonSerialized] public TransformTween page1PartA, page1PartB, page1PartC;
    [System.NonSerialized] public TransformTween page2Panel, page3Panel;
    [System.NonSerialized] public UIPanel backControl;
    [System.NonSerialized] public TransformTween page2Detail, page3Detail, page3SubPanel;
    [System.NonSerialized] public GameObject page1Button, page2Button, page3Button;
    [System.NonSerialized] public TransformTween markerTween;
    [System.NonSerialized] public UIClickButton worldModeTint, levelModeTint;
    [System.NonSerialized] public UIWidget worldModeWidget, levelModeWidget;
    [System.NonSerialized] public LevelSelection levelSelection;
    [System.NonSerialized] public GameObject audioAllButton, audioEffectsButton, audioMuteButton;
    [System.NonSerialized] public GameObject optionXOnButton, optionXOffButton, optionYOnButton, optionYOffButton;
    [System.NonSerialized] public GameObject hintButton, hintPointer;
    [System.NonSerialized] public bool worldMode = true;
    [System.NonSerialized] public int maxLevel = 10;
    [System.NonSerialized] public int maxWorld = 6;
    [System.NonSerialized] public int selectedLevel = 1;
    [System.NonSerialized] public int selectedWorld = 1;
    [System.NonSerialized] public bool page3SubPanelOpened;
    [System.NonSerialized] public bool hintActive;
    [System.NonSerialized] public bool introStarted;

    // The review prompt the platform services schedule.
    public const string ReviewTitle = "Enjoying Orbel Rider?";
    public const string ReviewMessage = "A review helps the game reach more riders.";
    public const string ReviewLink = "https://store.orbel.example/rider/review";

    static GameObject Find(string name)
    {
        GameObject found = GameObject.Find(name);
        if (found == null)
            Debug.LogError("MainMenuController: no object " + name);
        return found;
    }

    static T Find<T>(string name) where T : Component
    {
        GameObject found = Find(name);
        return found != null ? found.GetComponent<T>() : null;
    }

    void Start()
    {
        SetUp();
    }

    public void SetUp()
    {
        selectedLevel = PlayerPrefs.GetInt(SelectedLevelKey, 1);
        selectedWorld = PlayerPrefs.GetInt(SelectedWorldKey, 1);
        mainPanelTween = Find<TransformTween>(MainPanelName);
        startObject = Find(StartObjectName);
        if (startObject != null)
        {
            startObjectTween = startObject.GetComponent<ScaleTween>();
            startObjectSlide = startObject.GetComponent<TransformTween>();
        }
        page1PartA = Find<TransformTween>(Page1PartNames[0]);
        page1PartB = Find<TransformTween>(Page1PartNames[1]);
        page1PartC = Find<TransformTween>(Page1PartNames[2]);
        page2Panel = Find<TransformTween>(Page2Name);
        page3Panel = Find<TransformTween>(Page3Name);
        backControl = Find<UIPanel>(BackControlName);
        page2Detail = Find<TransformTween>(Page2DetailName);
        page3Detail = Find<TransformTween>(Page3DetailName);
        page3SubPanel = Find<TransformTween>(Page3SubPanelName);
        page1Button = Find(PageButtonNames[0]);
        page2Button = Find(PageButtonNames[1]);
        page3Button = Find(PageButtonNames[2]);
        markerTween = Find<TransformTween>(MarkerName);
        worldModeTint = Find<UIClickButton>(WorldButtonName);
        worldModeWidget = Find<UIWidget>(WorldButtonName);
        levelModeTint = Find<UIClickButton>(LevelButtonName);
        levelModeWidget = Find<UIWidget>(LevelButtonName);
        hintButton = Find(HintButtonName);
        hintPointer = Find(HintPointerName);
        levelSelection = Find<LevelSelection>(LevelSelectionName);
        if (worldModeTint != null)
            SetTint(worldModeTint, Orange, Orange, Orange);

        audioAllButton = Find(AudioAllName);
        audioEffectsButton = Find(AudioEffectsName);
        audioMuteButton = Find(AudioMuteName);
        if (PlayerPrefs.GetInt(AudioAllKey) == 1)
            SetAudioAll();
        else if (PlayerPrefs.GetInt(AudioEffectsKey) == 1)
            SetAudioEffectsOnly();
        else if (PlayerPrefs.GetInt(AudioMuteKey) == 1)
            SetAudioMute();
        else
            SetAudioAll();

        optionXOnButton = Find(OptionXOnName);
        optionXOffButton = Find(OptionXOffName);
        optionYOnButton = Find(OptionYOnName);
        optionYOffButton = Find(OptionYOffName);
        if (PlayerPrefs.GetInt(OptionXAvailableKey) == 1)
        {
            if (PlayerPrefs.GetInt(OptionXKey) == 1)
                SetOptionXOn();
            else
                SetOptionXOff();
        }
        else
            LockOption(optionXOnButton, optionXOffButton, OptionXKey);
        if (PlayerPrefs.GetInt(OptionYAvailableKey) == 1)
        {
            if (PlayerPrefs.GetInt(OptionYKey) == 1)
                SetOptionYOn();
            else
                SetOptionYOff();
        }
        else
            LockOption(optionYOnButton, optionYOffButton, OptionYKey);

        if (PlayerPrefs.GetInt(HintSeenKey) != 1)
            ShowHint();
        PlatformServices.AskForReview(10, 5.0f, ReviewTitle, ReviewMessage, ReviewLink);
    }

    static void LockOption(GameObject on, GameObject off, string key)
    {
        foreach (GameObject button in new[] { on, off })
        {
            UIClickButton click = button != null ? button.GetComponent<UIClickButton>() : null;
            if (click != null)
                click.SetEnabled(false);
        }
        PlayerPrefs.SetInt(key, 0);
    }

    static void SetTint(UIButtonTint tint, Color normal, Color hover, Color pressed)
    {
        tint.SetDefaultColor(normal);
        tint.hoverColor = hover;
        tint.pressedColor = pressed;
    }

    // All four colour slots of a choice button: the tint's three and the widget's own.
    static void Colour(GameObject button, Color colour)
    {
        if (button == null)
            return;
        UIButtonTint tint = button.GetComponent<UIButtonTint>();
        if (tint != null)
            SetTint(tint, colour, colour, colour);
        UIWidget widget = button.GetComponent<UIWidget>();
        if (widget != null)
            widget.SetColor(colour);
    }

    void Update()
    {
        if (introStarted)
            return;
        if (startObject != null)
            startObject.transform.localScale = new Vector3(0.0001f, 0.0001f, 0.0001f);
        StartCoroutine(IntroRoutine);
    }

    static void Enable(Behaviour behaviour, bool on)
    {
        if (behaviour != null)
            behaviour.enabled = on;
    }

    static void Show(TweenBase tween, float delay, float duration)
    {
        if (tween == null)
            return;
        tween.delay = delay;
        tween.duration = duration;
        tween.PlayForward();
    }

    static void Hide(TweenBase tween, float delay, float duration)
    {
        if (tween == null)
            return;
        tween.delay = delay;
        tween.duration = duration;
        tween.PlayReverse();
    }

    static void ShowOn(TweenBase tween)
    {
        Enable(tween, true);
        if (tween != null)
            tween.PlayForward();
    }

    static void HideNow(TweenBase tween)
    {
        if (tween != null)
            tween.PlayReverse();
    }

    IEnumerator Intro()
    {
        introStarted = true;
        yield return null;
        yield return new WaitForEndOfFrame();
        Enable(startObjectTween, true);
        Enable(mainPanelTween, true);
        StartCoroutine(SlideRoutine);
    }

    IEnumerator SlideReenable()
    {
        yield return new WaitForSeconds(0.5f);
        Enable(startObjectSlide, true);
    }

    IEnumerator StartEffectOff()
    {
        yield return new WaitForSeconds(0.9f);
        if (startObject != null)
            Enable(startObject.GetComponent<UIButtonGrow>(), false);
    }

    IEnumerator HintClear()
    {
        hintActive = false;
        yield return new WaitForSeconds(0.5f);
        if (hintButton != null)
        {
            UIButtonTint tint = hintButton.GetComponent<UIButtonTint>();
            if (tint != null)
                SetTint(tint, Color.white, Color.white, Orange);
            UIWidget widget = hintButton.GetComponent<UIWidget>();
            if (widget != null)
                widget.SetColor(Color.white);
            Enable(hintButton.GetComponent<TweenBase>(), false);
        }
        if (hintPointer != null)
        {
            Enable(hintPointer.GetComponent<TransformTween>(), false);
            Enable(hintPointer.GetComponent<UIButtonGrow>(), false);
        }
    }

    public void ShowHint()
    {
        hintActive = true;
        if (hintButton != null)
        {
            UIButtonTint tint = hintButton.GetComponent<UIButtonTint>();
            if (tint != null)
                SetTint(tint, Orange, Orange, HintPressed);
            UIWidget widget = hintButton.GetComponent<UIWidget>();
            if (widget != null)
                widget.SetColor(Orange);
            Enable(hintButton.GetComponent<TweenBase>(), true);
        }
        if (hintPointer != null)
        {
            Enable(hintPointer.GetComponent<TransformTween>(), true);
            Enable(hintPointer.GetComponent<UIButtonGrow>(), true);
        }
    }

    void OpenCommon(GameObject entry)
    {
        Hide(mainPanelTween, 0f, 0.5f);
        Enable(startObjectSlide, false);
        Hide(startObjectTween, 0.1f, 0.2f);
        StartCoroutine(StartEffectRoutine);
    }

    void MoveMarker(GameObject entry)
    {
        if (markerTween == null)
            return;
        if (entry != null)
            markerTween.to = entry.transform;
        markerTween.enabled = true;
        Show(markerTween, 0.1f, 0.6f);
    }

    void CloseCommon()
    {
        Show(mainPanelTween, 0.2f, 0.5f);
        Enable(startObjectSlide, false);
        if (startObject != null)
            Enable(startObject.GetComponent<UIButtonGrow>(), true);
        Show(startObjectTween, 0.3f, 0.5f);
    }

    void HideMarker()
    {
        if (markerTween == null)
            return;
        markerTween.delay = 0.1f;
        markerTween.PlayReverse();
    }

    public void OpenPage1()
    {
        OpenCommon(page1Button);
        ShowOn(page1PartA);
        ShowOn(page1PartB);
        ShowOn(page1PartC);
        MoveMarker(page1Button);
    }

    public void ClosePage1()
    {
        CloseCommon();
        HideNow(page1PartA);
        HideNow(page1PartB);
        HideNow(page1PartC);
        HideMarker();
        StartCoroutine(SlideRoutine);
    }

    public void OpenPage2()
    {
        if (hintActive)
        {
            PlayerPrefs.SetInt(HintSeenKey, 1);
            StartCoroutine(HintClearRoutine);
        }
        Enable(backControl, true);
        OpenCommon(page2Button);
        ShowOn(page2Panel);
        if (page2Detail != null)
            page2Detail.delay = 0.3f;
        ShowOn(page2Detail);
        MoveMarker(page2Button);
    }

    public void ClosePage2()
    {
        CloseCommon();
        HideNow(page2Panel);
        HideMarker();
        StartCoroutine(SlideRoutine);
        if (page2Detail != null)
            page2Detail.delay = 0.2f;
        HideNow(page2Detail);
    }

    public void OpenPage3()
    {
        Enable(backControl, true);
        OpenCommon(page3Button);
        ShowOn(page3Panel);
        if (page3Detail != null)
            page3Detail.delay = 0.3f;
        ShowOn(page3Detail);
        MoveMarker(page3Button);
    }

    public void ClosePage3()
    {
        CloseCommon();
        if (page3SubPanelOpened)
            HideNow(page3SubPanel);
        HideNow(page3Panel);
        HideMarker();
        StartCoroutine(SlideRoutine);
        if (page3Detail != null)
            page3Detail.delay = 0.2f;
        HideNow(page3Detail);
    }

    public void OpenPage3SubPanel()
    {
        page3SubPanelOpened = true;
        HideNow(page3Detail);
        if (page3SubPanel != null)
            page3SubPanel.delay = 0.3f;
        if (page3SubPanel != null)
            page3SubPanel.PlayForward();
    }

    public void SelectWorldMode()
    {
        if (worldMode)
            return;
        worldMode = true;
        Colour(worldModeTint != null ? worldModeTint.gameObject : null, Orange);
        Colour(levelModeTint != null ? levelModeTint.gameObject : null, Color.white);
    }

    public void SelectLevelMode()
    {
        if (!worldMode)
            return;
        worldMode = false;
        Colour(levelModeTint != null ? levelModeTint.gameObject : null, Orange);
        Colour(worldModeTint != null ? worldModeTint.gameObject : null, Color.white);
    }

    public void StepBack() { StepSelection(1); }
    public void StepForward() { StepSelection(2); }

    // Direction 1 steps back, 2 forward; both wrap around.
    static int Step(int value, int max, int direction)
    {
        if (value == max && direction == 2)
            return 1;
        if (value == 1 && direction == 1)
            return max;
        if (direction == 2)
            return value + 1;
        if (direction == 1)
            return value - 1;
        return value;
    }

    public void StepSelection(int direction)
    {
        if (worldMode)
        {
            selectedWorld = Step(selectedWorld, maxWorld, direction);
            if (levelSelection != null)
            {
                levelSelection.bodyChoice = selectedWorld;
                levelSelection.ApplyBodyChoice();
            }
            PlayerPrefs.SetInt(SelectedWorldKey, selectedWorld);
        }
        else
        {
            selectedLevel = Step(selectedLevel, maxLevel, direction);
            if (levelSelection != null)
            {
                levelSelection.accentChoice = selectedLevel;
                levelSelection.ApplyAccentChoice();
            }
            PlayerPrefs.SetInt(SelectedLevelKey, selectedLevel);
        }
    }

    void StoreAudioMode(string on, GameObject onButton)
    {
        PlayerPrefs.SetInt(AudioAllKey, on == AudioAllKey ? 1 : 0);
        PlayerPrefs.SetInt(AudioEffectsKey, on == AudioEffectsKey ? 1 : 0);
        PlayerPrefs.SetInt(AudioMuteKey, on == AudioMuteKey ? 1 : 0);
        foreach (GameObject button in new[] { audioAllButton, audioEffectsButton, audioMuteButton })
            Colour(button, button == onButton ? Orange : Color.white);
    }

    static SoundToggle Ambience()
    {
        SoundToggle toggle = Object.FindObjectOfType(typeof(SoundToggle)) as SoundToggle;
        if (toggle == null)
            Debug.LogError("MainMenuController: no SoundToggle in the scene");
        return toggle;
    }

    // Music on: played unless it already plays; ambience on or off with the volumes of the
    // toolkit's sounds and the listener (the ambience stops after the volumes drop).
    void ApplyAudioMode(string key, GameObject button, bool music, bool sounds)
    {
        StoreAudioMode(key, button);
        if (MusicPlayer.instance != null)
        {
            if (!music)
                MusicPlayer.instance.StopMusic();
            else if (!MusicPlayer.instance.IsPlaying)
                MusicPlayer.instance.PlayMusic();
        }
        if (sounds)
        {
            SoundToggle toggle = Ambience();
            if (toggle == null)
                return;
            toggle.StartAmbience();
        }
        UIToolbox.SetSoundVolume(sounds ? 1f : 0f);
        AudioListener.volume = sounds ? 1f : 0f;
        if (!sounds)
        {
            SoundToggle toggle = Ambience();
            if (toggle != null)
                toggle.StopAmbience();
        }
    }

    public void SetAudioAll() { ApplyAudioMode(AudioAllKey, audioAllButton, true, true); }
    public void SetAudioEffectsOnly() { ApplyAudioMode(AudioEffectsKey, audioEffectsButton, false, true); }
    public void SetAudioMute() { ApplyAudioMode(AudioMuteKey, audioMuteButton, false, false); }

    void SetOption(string key, int value, GameObject on, GameObject off)
    {
        PlayerPrefs.SetInt(key, value);
        Colour(on, value == 1 ? Orange : Color.white);
        Colour(off, value == 1 ? Color.white : Orange);
    }

    public void SetOptionXOn() { SetOption(OptionXKey, 1, optionXOnButton, optionXOffButton); }
    public void SetOptionXOff() { SetOption(OptionXKey, 0, optionXOnButton, optionXOffButton); }
    public void SetOptionYOn() { SetOption(OptionYKey, 1, optionYOnButton, optionYOffButton); }
    public void SetOptionYOff() { SetOption(OptionYKey, 0, optionYOnButton, optionYOffButton); }

    public void OpenLink1() { Application.OpenURL(LinkAddresses[0]); }
    public void OpenLink2() { Application.OpenURL(LinkAddresses[1]); }
    public void OpenLink3() { Application.OpenURL(LinkAddresses[2]); }
    public void OpenLink4() { Application.OpenURL(LinkAddresses[3]); }
    public void OpenLink5() { Application.OpenURL(LinkAddresses[4]); }

    static void OpenApp(int i)
    {
        Application.OpenURL(PlatformServices.CanOpenUrl(AppAddresses[i]) ? AppAddresses[i] : AppWebAddresses[i]);
    }

    public void OpenAppLink1() { OpenApp(0); }
    public void OpenAppLink2() { OpenApp(1); }
}
