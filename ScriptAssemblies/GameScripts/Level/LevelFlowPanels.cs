using System.Collections;
using OrbelEngine;

// The level flow's end panel as pause menu and end of a run, and the record panel from which a
// recording starts once the photo library lets it.
public partial class LevelFlowController
{
    static readonly Color kWhite = new Color(1f, 1f, 1f, 1f);
    static readonly Color kOrange = new Color(1f, 170f / 255f, 0f, 1f);
    static readonly Color kRed = new Color(1f, 64f / 255f, 0f, 1f);
    static readonly Color kGrey = new Color(152f / 255f, 152f / 255f, 152f / 255f, 1f);

    // End-panel buttons.

    // The button's pictures (its frame and icon) draw with its label, so a hidden button shows
    // nothing and every shown or greyed one its picture and its text.
    static void SetButton(GameObject button, bool tintOn, bool colliderOn, bool labelOn)
    {
        UIButtonTint tint = button.GetComponent<UIButtonTint>();
        if (tint != null)
            tint.enabled = tintOn;
        SetCollider(button, colliderOn);
        UITextLabel label = button.GetComponentInChildren<UITextLabel>();
        if (label != null)
            label.enabled = labelOn;
        foreach (UIAtlasSprite picture in button.GetComponentsInChildren<UIAtlasSprite>())
            picture.enabled = labelOn;
    }

    static void ButtonHidden(GameObject button) { SetButton(button, false, false, false); }
    static void ButtonShown(GameObject button) { SetButton(button, true, true, true); }

    static void ButtonColours(GameObject button, Color normal, Color hover, Color pressed, Color label)
    {
        UIButtonTint tint = button.GetComponent<UIButtonTint>();
        if (tint != null)
        {
            tint.SetDefaultColor(normal);
            tint.hoverColor = hover;
            tint.pressedColor = pressed;
        }
        UITextLabel text = button.GetComponentInChildren<UITextLabel>();
        if (text != null)
            text.SetColor(label);
    }

    // The button's highlight behaviour on or off, where it has one.
    static void SetHighlight(GameObject button, bool on)
    {
        ButtonHighlight highlight = button.GetComponent<ButtonHighlight>();
        if (highlight != null)
            highlight.enabled = on;
    }

    static void ButtonPlain(GameObject button)
    {
        ButtonShown(button);
        ButtonColours(button, kWhite, kWhite, kOrange, kWhite);
        SetHighlight(button, false);
    }

    static void ButtonAccent(GameObject button)
    {
        ButtonShown(button);
        ButtonColours(button, kOrange, kOrange, kRed, kOrange);
        SetHighlight(button, true);
    }

    // A greyed button takes no touches, so it draws no attention either (its highlight goes off).
    static void ButtonGreyed(GameObject button)
    {
        SetButton(button, true, false, true);
        SetHighlight(button, false);
        UIButtonTint tint = button.GetComponent<UIButtonTint>();
        if (tint != null)
        {
            tint.SetEnabled(false);
            tint.SetDefaultColor(kGrey);
        }
        UITextLabel text = button.GetComponentInChildren<UITextLabel>();
        if (text != null)
            text.SetColor(kGrey);
    }

    void SetRunButtonTint(bool on)
    {
        UIButtonTint tint = runButton != null ? runButton.GetComponent<UIButtonTint>() : null;
        if (tint != null)
            tint.SetEnabled(on);
    }

    bool InLastTutorialScene { get { return TutorialSceneNumber() == RideControls.TutorialScenes.Length; } }

    // The pause menu and the failed tutorial share the second and third buttons: the second
    // shown with a white label (greyed in the last tutorial scene), the third plain.
    void SetSecondAndThirdButtons()
    {
        ButtonShown(EndButton(2));
        ButtonColours(EndButton(2), kWhite, kWhite, kOrange, kWhite);
        if (InLastTutorialScene)
            ButtonGreyed(EndButton(2));
        ButtonPlain(EndButton(3));
    }

    // Every configuration ends with the last two buttons hidden and the run button's tint off.
    void EndButtonConfiguration()
    {
        ButtonHidden(EndButton(7));
        ButtonHidden(EndButton(8));
        SetRunButtonTint(false);
    }

    public void SetButtonsPauseMenu()
    {
        ButtonHidden(EndButton(1));
        SetSecondAndThirdButtons();
        ButtonHidden(EndButton(4));
        ButtonHidden(EndButton(5));
        ButtonShown(EndButton(6));
        EndButtonConfiguration();
    }

    public void SetButtonsFailedTutorial()
    {
        ButtonShown(EndButton(1));
        ButtonHidden(EndButton(1));
        SetSecondAndThirdButtons();
        ButtonAccent(EndButton(4));
        ButtonHidden(EndButton(5));
        ButtonHidden(EndButton(6));
        EndButtonConfiguration();
    }

    // The last tutorial scene has no next part: its next button is greyed and the menu button
    // takes the accent.
    public void SetButtonsTutorialDone()
    {
        ButtonHidden(EndButton(1));
        ButtonHidden(EndButton(2));
        ButtonShown(EndButton(3));
        if (InLastTutorialScene)
            ButtonAccent(EndButton(3));
        ButtonPlain(EndButton(4));
        ButtonAccent(EndButton(5));
        if (InLastTutorialScene)
            ButtonGreyed(EndButton(5));
        ButtonHidden(EndButton(6));
        EndButtonConfiguration();
    }

    public void ShowTutorialPartDone()
    {
        m_PanelOpen = true;
        SetPanel(endPanel, true);
        SetButtonsTutorialDone();
        ShowMessage(PickSuccessText(), 0.4f);
        SlideIn(endPanel, endPanelHiddenMark, endPanelShownMark, 0.3f);
    }

    public void DisableRunButton()
    {
        SetRunButtonTint(false);
    }

    public void SwapEndButtons()
    {
        buttonsSwapped = true;
        ButtonShown(EndButton(1));
        ButtonHidden(EndButton(6));
    }

    public void RestoreSwappedButtons()
    {
        if (buttonsSwapped)
            StartCoroutine("RestoreButtonsRoutine");
    }

    IEnumerator RestoreButtonsRoutine()
    {
        yield return new WaitForSeconds(0.3f);
        ButtonHidden(EndButton(1));
        ButtonShown(EndButton(6));
        if (!tutorialScene)
            ButtonHidden(EndButton(5));
        buttonsSwapped = false;
        SetRunButtonTint(true);
    }

    public void HighlightActiveButton()
    {
        foreach (int n in new[] { 8, 7 })
        {
            Collider collider = EndButton(n).GetComponent<Collider>();
            if (collider != null && collider.enabled)
            {
                ButtonAccent(EndButton(n));
                return;
            }
        }
    }

    public void UnhighlightButtons()
    {
        foreach (int n in new[] { 8, 7 })
        {
            Collider collider = EndButton(n).GetComponent<Collider>();
            if (collider != null && collider.enabled)
            {
                ButtonColours(EndButton(n), kWhite, kWhite, kOrange, kWhite);
                SetHighlight(EndButton(n), false);
                return;
            }
        }
    }

    // Sliding the end and level-menu panels between their marks.

    static void SlideIn(GameObject panel, GameObject hidden, GameObject shown, float seconds)
    {
        TransformTween tween = TransformTween.Begin(panel, seconds, hidden.transform, shown.transform);
        tween.easing = TweenBase.Easing.EaseOut;
    }

    static void SlideOut(GameObject panel, GameObject hidden, GameObject shown, float seconds)
    {
        TransformTween.Begin(panel, seconds, shown.transform, hidden.transform);
    }

    public void ShowEndPanelFailed()
    {
        m_PanelOpen = true;
        DisableRideControls();
        ClearRideTexts();
        if (!tutorialScene)
            SwapEndButtons();
        else
            SetButtonsFailedTutorial();
        SetPanel(endPanel, true);
        SlideIn(endPanel, endPanelHiddenMark, endPanelShownMark, 0.3f);
    }

    public void ShowPauseMenu()
    {
        SetButtonsPauseMenu();
        DisableRideControls();
        m_PanelOpen = true;
        SetPanel(endPanel, true);
        ShowMessage(LevelTexts.Pause, 0f);
        SlideIn(endPanel, endPanelHiddenMark, endPanelShownMark, 0.3f);
    }

    public void ShowPauseMenuWithLevels()
    {
        DisableRideControls();
        m_PanelOpen = true;
        SetPanel(levelMenuPanel, true);
        SetPanel(endPanel, true);
        ClearQueuedMessages();
        HideMessage();
        ShowMessage(LevelTexts.Pause, 0f);
        SlideIn(levelMenuPanel, levelMenuHiddenMark, levelMenuShownMark, 0.35f);
        SlideIn(endPanel, endPanelHiddenMark, endPanelShownMark, 0.3f);
    }

    public void HideEndPanel()
    {
        HideEndPanels(false);
    }

    public void HideEndPanelAndLevelMenu()
    {
        HideEndPanels(true);
    }

    void HideEndPanels(bool withLevelMenu)
    {
        HideMessage();
        SlideOut(endPanel, endPanelHiddenMark, endPanelShownMark, 0.2f);
        Time.timeScale = 1f;
        SetGamePaused(false);
        StartCoroutine(rideControls.EnableControlsAfter(0.15f));
        if (withLevelMenu)
        {
            SlideOut(levelMenuPanel, levelMenuHiddenMark, levelMenuShownMark, 0.3f);
            if (levelMenu != null)
                levelMenu.Refresh();
        }
        StartCoroutine("HidePanelsAfterRoutine", 0.2f);
    }

    IEnumerator HidePanelsAfterRoutine(float seconds)
    {
        yield return new WaitForSeconds(seconds);
        m_PanelOpen = false;
        SetPanel(levelMenuPanel, false);
        SetPanel(endPanel, false);
    }

    public IEnumerator LevelEndPanelRoutine()
    {
        m_PanelOpen = true;
        ClearRideTexts();
        SetPanel(endPanel, true);
        SwapEndButtons();
        // Only a finished level leads on to the next one: its next button shows with the end
        // panel of the finish, never after a crash or in the pause menu.
        ButtonShown(EndButton(5));
        ShowMessage(PickSuccessText(), 0.4f);
        SlideIn(endPanel, endPanelHiddenMark, endPanelShownMark, 0.3f);
        yield return new WaitForSeconds(0.1f);
        SetPanel(levelMenuPanel, true);
        SlideIn(levelMenuPanel, levelMenuHiddenMark, levelMenuShownMark, 0.35f);
    }

    // The recorder and the record panel.

    static void StartRecorder()
    {
        ScreenRecorder recorder = ScreenRecorder.Instance;
        if (recorder != null)
            recorder.enabled = true;
    }

    static void StopRecorder()
    {
        ScreenRecorder recorder = ScreenRecorder.Instance;
        if (recorder != null)
            recorder.enabled = false;
    }

    public void StopRecorderAfterDelay()
    {
        StartCoroutine("RecorderStopRoutine");
    }

    public void CancelRecorderStop()
    {
        StopCoroutine("RecorderStopRoutine");
    }

    IEnumerator RecorderStopRoutine()
    {
        yield return new WaitForSeconds(1.5f);
        StopRecorderAndDiscard();
    }

    // Stops the recorder and throws its movie away. The recorder finishes writing the movie in
    // its own stop, at the end of the frame it is switched off in: the movie is deleted on the
    // next frame, once that stop is over and the recorder reports no recording, and only while
    // the recorder stays off (a recording started meanwhile writes the same file).
    void StopRecorderAndDiscard()
    {
        ScreenRecorder recorder = ScreenRecorder.Instance;
        if (recorder == null)
            return;
        recorder.enabled = false;
        StartCoroutine(DeleteMovieAfterStopRoutine(recorder));
    }

    static IEnumerator DeleteMovieAfterStopRoutine(ScreenRecorder recorder)
    {
        yield return new WaitForEndOfFrame();
        yield return null;
        while (recorder != null && !recorder.enabled && recorder.IsStarted)
            yield return null;
        if (recorder != null && !recorder.enabled)
            recorder.DeleteMovie();
    }

    // The level menu slid in on its own, with the ride controls locked and the level flow's own
    // collider taking the touches around it: the counterpart of CloseLevelMenu, started by name.
    IEnumerator RetryPanelSequence()
    {
        SetOwnCollider(true);
        DisableRideControls();
        yield return new WaitForSeconds(0.01f);
        m_PanelOpen = true;
        SetPanel(levelMenuPanel, true);
        SlideIn(levelMenuPanel, levelMenuHiddenMark, levelMenuShownMark, 0.35f);
    }

    void ShowRecordPanel()
    {
        recordPanel.enabled = true;
        recordPanelTween.useUnscaledTime = true;
        recordPanelTween.PlayForward();
        recordPanelTween.enabled = true;
        recordPanelTween.delay = 0f;
    }

    public IEnumerator RecordPanelRoutineFactory()
    {
        return RecordPanelRoutine();
    }

    IEnumerator RecordPanelRoutine()
    {
        Store.recordingActive = false;
        yield return null;
        FreezeTime();
        SetGamePaused(true);
        HideMessage();
        ClearQueuedMessages();
        m_PanelOpen = true;
        StopRecorder();
        rideControls.RestoreControlLayout();
        ShowRecordPanel();
    }

    public IEnumerator RecordPanelAfterRun(string title, string body)
    {
        return DelayedRecordPanelRoutine(title, body);
    }

    IEnumerator DelayedRecordPanelRoutine(string title, string body)
    {
        m_PanelOpen = true;
        Store.recordingActive = false;
        HideMessage();
        ClearQueuedMessages();
        if (riderState.stopped)
        {
            OnRiderCrashed();
            yield return new WaitForSeconds(2f);
        }
        else
            yield return new WaitForSeconds(1.5f);
        StopRecorder();
        rideControls.RestoreControlLayout();
        ShowRecordPanel();
        pendingInfoBody = body;
        pendingInfoTitle = title;
    }

    // The record panel's record button.
    public bool StartRecordingFromPanel()
    {
        int status = PhotoLibrary.AuthorizationStatus();
        if (status == PhotoLibrary.Authorised && !recordingRequested)
        {
            StartRecorder();
            CloseRecordPanel();
            ShowMessage(LevelTexts.Recording, 0.2f);
        }
        else if (status == PhotoLibrary.Authorised && permissionAsked)
        {
            StartRecorder();
            permissionAsked = false;
            CloseRecordPanel();
            ShowMessage(LevelTexts.Recording, 0.2f);
        }
        else if (status == PhotoLibrary.NotDetermined && !recordingRequested)
        {
            if (cameraRollPrompt != null)
                cameraRollPrompt.Show();
            permissionAsked = true;
        }
        else if (status == PhotoLibrary.Denied || !recordingRequested)
        {
            StopRecorderAndDiscard();
            CloseRecordPanel();
            ShowMessage(LevelTexts.RecordingRefused, 0f);
        }
        recordingRequested = true;
        return true;
    }

    void OnApplicationPause(bool paused)
    {
        OnAppPauseChanged(paused);
    }

    public void OnAppPauseChanged(bool paused)
    {
        if (!paused && permissionAsked)
        {
            StartCoroutine("PermissionRecheckRoutine");
            permissionAsked = false;
        }
    }

    // The platform's answer to the camera-roll prompt. Either answer decides on the recording
    // (a granted one as well: otherwise the recording would be neither saved nor discarded);
    // the resume that may follow finds the question settled.
    public void OnPermissionAnswered(bool granted)
    {
        if (!permissionAsked)
            return;
        permissionAsked = false;
        StartCoroutine("PermissionRecheckRoutine");
    }

    IEnumerator PermissionRecheckRoutine()
    {
        for (IEnumerator wait = Realtime(0.15f); wait.MoveNext();)
            yield return wait.Current;
        int status = PhotoLibrary.AuthorizationStatus();
        if (status == PhotoLibrary.Authorised || status == PhotoLibrary.NotDetermined)
        {
            StartRecorder();
            CloseRecordPanel();
            ShowMessage(LevelTexts.Recording, 0.5f);
        }
        else
        {
            StopRecorderAndDiscard();
            CloseRecordPanel();
            ShowMessage(LevelTexts.RecordingRefused, 0.2f);
        }
    }

    public void CancelRecordPanel()
    {
        if (!permissionAsked && recordingRequested)
            return;
        permissionAsked = false;
        StopRecorder();
        CloseRecordPanel();
    }

    public void CloseRecordPanel()
    {
        recordPanelTween.useUnscaledTime = false;
        recordPanelTween.PlayReverse();
        Time.timeScale = 1f;
        SetGamePaused(false);
        bool riding = riderState.riding;
        if ((riding && !riderState.finished && !riderState.stopped) || !riding)
        {
            rideControls.EnableControls();
            StartCoroutine("RecordPanelClosedRoutine");
        }
        else if (riderState.finished)
            StartCoroutine("RecordPanelClosedFinishedRoutine");
        else
            StartCoroutine("RecordPanelClosedRoutine");
    }

    IEnumerator RecordPanelClosedRoutine()
    {
        yield return new WaitForSeconds(0.4f);
        m_PanelOpen = false;
        recordPanel.enabled = false;
    }

    IEnumerator RecordPanelClosedFinishedRoutine()
    {
        yield return new WaitForSeconds(0.4f);
        m_PanelOpen = false;
        recordPanel.enabled = false;
        if (pendingInfoBody != "")
            ShowInfoPanel(pendingInfoTitle, pendingInfoBody);
        else
        {
            if (levelMenu != null)
                levelMenu.UpdateResults();
            StartCoroutine("LevelEndPanelRoutine");
        }
    }
}
