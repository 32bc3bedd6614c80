using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using OrbelEngine;

// The level flow's texts in front of the rider: the one message line with its queue (which lives
// in the save data, so a message queued in one scene can appear in the next), the hint and info
// panels, the combo text, the two score labels and the two HUD icon pairs. The message line runs
// in real time, so it shows and goes while game time stands still.
public partial class LevelFlowController
{
    public const string WordSeparator = " ";
    public const string ComboJoiner = " + ";
    public const string ShortenedMark = "... ";
    // Trick names spell their spaces with this, the combo text shows a word separator.
    public const string NameSpace = "_";
    public const string ZeroScoreText = "0";
    public const string MultiplierSeparator = " x";
    public const string MultiplierFormat = "0.0";
    const string kInfoClosedLine = "LevelFlowController: the info panel closes";
    static readonly Color kTutorialMessageColor = new Color(1f, 170f / 255f, 0f);
    static readonly string[] kControlIconNames = { "ControlModeA1", "ControlModeB1", "ControlModeA2", "ControlModeB2" };
    static readonly string[] kStateIconNames = { "RiderModeA1", "RiderModeB1", "RiderModeA2", "RiderModeB2" };

    // The run's trace has each message once, when it is asked for (queued or not).
    public void ShowMessage(string text, float delay)
    {
        RunTrace.Message(text);
        PutOnLine(text, delay);
    }

    // On the line now, or queued while it is taken.
    void PutOnLine(string text, float delay)
    {
        SaveData save = Store;
        if (m_MessageShowing)
        {
            save.pendingMessages.Add(new KeyValuePair<string, float>(text, delay));
            return;
        }
        m_MessageShowing = true;
        messageObject.transform.position = messageAnchor.transform.position;
        StartCoroutine("MessageShowRoutine", new object[] { text, delay });
        StartCoroutine("MessageExpireRoutine", delay);
    }

    // A refusal or notice that goes before everything queued; a second one does nothing while the
    // first is on screen.
    public void ShowMessageNow(string text)
    {
        if (exclusiveMessage)
            return;
        ClearQueuedMessages();
        if (m_MessageShowing)
            StartCoroutine("MessageHideRoutine");
        ShowMessage(text, 0f);
        exclusiveMessage = true;
    }

    public void ShowTrickMessage(string text)
    {
        if (m_MessageShowing)
            HideMessage();
        ShowMessage(text, 0f);
    }

    public void HideMessage()
    {
        if (!m_MessageShowing)
            return;
        StopCoroutine("MessageShowRoutine");
        StartCoroutine("MessageHideRoutine");
    }

    public void ClearQueuedMessages()
    {
        Store.pendingMessages.Clear();
    }

    public void OnRiderCrashed()
    {
        if (tutorialScene)
            return;
        HideMessage();
        ShowMessage(PickCrashText(), 0.3f);
    }

    public void ShowNotification(int n)
    {
        if (n >= 1 && n <= LevelTexts.Notifications.Length)
            ShowMessage(LevelTexts.Notifications[n - 1], 0f);
    }

    public string PickCrashText()
    {
        return crashTexts[Random.Range(0, crashTexts.Count)];
    }

    public string PickSuccessText()
    {
        return successTexts[Random.Range(0, successTexts.Count)];
    }

    // The line's colour; its alpha stays the message tween's, so a faded text stays gone (a white
    // of alpha 1 would show the last text again when the line is free).
    void SetMessageColour(Color colour)
    {
        messageLabel.SetColor(new Color(colour.r, colour.g, colour.b, messageLabel.GetAlpha()));
    }

    // Yields frame by frame through a real-time wait of the scoring, inside the calling routine.
    static IEnumerator Realtime(float seconds)
    {
        return RunScoreKeeper.WaitRealtime(seconds);
    }

    IEnumerator MessageShowRoutine(object[] values)
    {
        string text = (string)values[0];
        float delay = (float)values[1];
        SaveData save = Store;
        SetMessageColour(save.tutorialPending ? kTutorialMessageColor : Color.white);
        save.tutorialPending = false;
        for (IEnumerator wait = Realtime(delay); wait.MoveNext();)
            yield return wait.Current;
        if (messageUnderlay != null)
            messageUnderlay.enabled = !save.controlsFlag;
        messageLabel.SetText(text);
        messageTween.PlayForward();
        messageTween.ResetToStart();
        messageTween.PlayForward();
    }

    IEnumerator MessageExpireRoutine(float delay)
    {
        for (IEnumerator wait = Realtime(1.5f + delay); wait.MoveNext();)
            yield return wait.Current;
        messageTween.PlayReverse();
        for (IEnumerator wait = Realtime(0.3f); wait.MoveNext();)
            yield return wait.Current;
        SetMessageColour(Color.white);
        m_MessageShowing = false;
        exclusiveMessage = false;
    }

    // A show still waiting for its delay goes with the hidden message: it would otherwise put its
    // text on the line later, with nothing left to take it off.
    IEnumerator MessageHideRoutine()
    {
        StopCoroutine("MessageShowRoutine");
        StopCoroutine("MessageExpireRoutine");
        messageTween.PlayReverse();
        for (IEnumerator wait = Realtime(0.2f); wait.MoveNext();)
            yield return wait.Current;
        m_MessageShowing = false;
        exclusiveMessage = false;
    }

    // Hint panel of the tutorial scenes.

    public void ShowHintPanel(bool modal)
    {
        StartCoroutine(HintPanelRoutine(modal));
    }

    IEnumerator HintPanelRoutine(bool modal)
    {
        yield return new WaitForEndOfFrame();
        SetCollider(hintCloseControl, modal);
        UITextLabel closeLabel = hintCloseControl.GetComponent<UITextLabel>();
        if (closeLabel != null)
            closeLabel.enabled = modal;
        if (modal)
        {
            FreezeTime();
            SetGamePaused(true);
        }
        DisableRideControls();
        hintPanel.enabled = true;
        hintTween = PositionTween.Begin(hintPanelMover, 0.3f, new Vector3(0f, 20f, 0f));
        hintTween.delay = firstHint ? 0.2f : 0.1f;
        firstHint = false;
        hintTween.useUnscaledTime = true;
    }

    public void DismissHintPanel()
    {
        hintTween = PositionTween.Begin(hintPanelMover, 0.2f, new Vector3(0f, 800f, 0f));
        hintTween.delay = 0.01f;
        UIEventCallback.Add(hintTween.finishCallbacks, new UIEventCallback(this, "OnHintPanelDismissed"), true);
        hintTween.useUnscaledTime = true;
        if (m_MessageShowing)
            HideMessage();
        if (!Store.pauseBlocked)
        {
            StartTimeRampUp();
            SetGamePaused(false);
            StartCoroutine(rideControls.EnableControlsAfter(0f));
        }
    }

    void OnHintPanelDismissed()
    {
        if (hintTween != null)
            UIEventCallback.Remove(hintTween.finishCallbacks, new UIEventCallback(this, "OnHintPanelDismissed"));
        m_PanelOpen = false;
        m_HintPanelOpen = false;
    }

    // Info panel.

    public void ShowInfoPanel(string title, string body)
    {
        if (infoSound != null)
            infoSound.Play();
        infoTitleLabel.SetText(title);
        infoBodyLabel.SetText(body);
        pendingInfoTitle = "";
        pendingInfoBody = "";
        infoPanel.enabled = true;
        infoPanelTween.delay = 0f;
        infoPanelTween.PlayForward();
        infoPanelTween.enabled = true;
    }

    public void CloseInfoPanel()
    {
        Debug.Log(kInfoClosedLine);
        infoPanelTween.delay = 0f;
        infoPanelTween.PlayReverse();
        StartCoroutine("HideInfoPanelRoutine");
        if (levelMenu != null)
            levelMenu.UpdateResults();
        StartCoroutine(LevelEndPanelRoutine());
    }

    IEnumerator HideInfoPanelRoutine()
    {
        yield return new WaitForSeconds(0.5f);
        infoPanel.enabled = false;
    }

    // HUD labels of the scoring.

    public void ShowComboPoints(int points)
    {
        if (points == 0)
            comboPointsLabel.SetText("");
        else if (m_Multiplier == 1.0f)
            comboPointsLabel.SetText(points.ToString(CultureInfo.InvariantCulture));
        else
            comboPointsLabel.SetText(points.ToString(CultureInfo.InvariantCulture) + MultiplierSeparator +
                                     m_Multiplier.ToString(MultiplierFormat, CultureInfo.InvariantCulture));
    }

    public void ShowScore(int score)
    {
        scoreLabel.SetText(score == 0 ? ZeroScoreText : score.ToString(CultureInfo.InvariantCulture));
    }

    // The combo text before its last two steps (shortening to two lines, lower case).
    public static string ComboText(RunRecord open, List<RunRecord> finished)
    {
        string total = "";
        for (int i = 0; i < finished.Count; ++i)
            total += ComboLine(finished[i], i > 0 ? ComboJoiner : "");
        if (open != null)
            total += ComboLine(open, finished.Count > 0 ? ComboJoiner : WordSeparator);
        return total;
    }

    static string ComboLine(RunRecord combo, string join)
    {
        string spins = combo.spins > 0 ? (combo.spins * 360).ToString(CultureInfo.InvariantCulture) + WordSeparator : "";
        string kindTwo = combo.kindTwoCount > 0 ? KindTwoCountText(combo.kindTwoCount) + WordSeparator : "";
        string kindThree = combo.kindThreeCount > 0 ? KindThreeCountText(combo.kindThreeCount) + WordSeparator : "";
        string tricks = "";
        if (combo.tricks != null)
            for (int i = 0; i < combo.tricks.Count; ++i)
                tricks += (i > 0 ? ComboJoiner : "") + combo.tricks[i].name;
        return join + spins + kindTwo + kindThree + tricks;
    }

    public void BuildTrickListText(RunRecord open, List<RunRecord> finished)
    {
        comboTotal = ComboText(open, finished ?? new List<RunRecord>());
        trickListLabel.SetText(comboTotal);
        string processed = trickListLabel.GetProcessedText();
        string[] lines = (processed ?? "").Split('\n');
        if (lines.Length > 2)
            trickListLabel.SetText(ShortenedMark + lines[lines.Length - 2] + WordSeparator + lines[lines.Length - 1]);
        trickListLabel.SetText(trickListLabel.text.Replace(NameSpace, WordSeparator));
        // The invariant culture's rules: the host's locale never changes a letter (a Turkish "I").
        trickListLabel.SetText(trickListLabel.text.ToLowerInvariant());
    }

    string comboTotal = "";

    public static string KindTwoCountText(int n)
    {
        return n >= 0 && n < LevelTexts.KindTwoCounts.Length ? LevelTexts.KindTwoCounts[n] : "";
    }

    public static string KindThreeCountText(int n)
    {
        return n >= 0 && n < LevelTexts.KindThreeCounts.Length ? LevelTexts.KindThreeCounts[n] : "";
    }

    public void ShowTrickList()
    {
        StopCoroutine("FadeTrickListRoutine");
        if (!lowEndDevice)
            AlphaTween.Begin(trickListObject, 0.1f, 1f);
    }

    public void StartTrickListFade()
    {
        StartCoroutine("FadeTrickListRoutine");
    }

    IEnumerator FadeTrickListRoutine()
    {
        yield return new WaitForSeconds(1f);
        if (!lowEndDevice)
            AlphaTween.Begin(trickListObject, 0.1f, 0f);
        else
            trickListLabel.SetText("");
    }

    // The run is over: its combo text and points leave the screen at once, before the end panel
    // and the level menu slide in over the place they hold (their fade would take a second more).
    void ClearRideTexts()
    {
        StopCoroutine("FadeTrickListRoutine");
        trickListLabel.SetText("");
        comboPointsLabel.SetText("");
    }

    public void SetTrickListText(string text)
    {
        trickListLabel.SetText(text);
    }

    public void PlaceTrickList()
    {
        trickListObject.transform.position = trickListAnchor.transform.position;
    }

    // HUD icon pairs.

    public void RefreshControlIcons()
    {
        bool mode = rideControls != null && rideControls.controlMode;
        if (mode && controlIconState == 1)
            controlIconState = ShowIconSet(controlIconA, controlIconB, kControlIconNames, 2);
        else if (!mode && controlIconState == 2)
            controlIconState = ShowIconSet(controlIconA, controlIconB, kControlIconNames, 1);
    }

    public void RefreshStateIcons()
    {
        bool mode = riderState != null && riderState.alternateMode;
        if (mode && stateIconState == 1)
            stateIconState = ShowIconSet(stateIconA, stateIconB, kStateIconNames, 2);
        else if (!mode && stateIconState == 2)
            stateIconState = ShowIconSet(stateIconA, stateIconB, kStateIconNames, 1);
    }

    static int ShowIconSet(UIAtlasSprite a, UIAtlasSprite b, string[] names, int set)
    {
        if (a != null)
            a.SetSpriteName(names[(set - 1) * 2]);
        if (b != null)
            b.SetSpriteName(names[(set - 1) * 2 + 1]);
        return set;
    }
}
