using System;
using System.Collections;
using System.Collections.Generic;
using OrbelEngine;

// One trick of the trick sequencer's table, as the sequencer reports it. chainMark is the
// trick's group: 0 for the spin, the flips and the direction tricks, 1 for the holds, 2 for the
// one-wheel tricks.
[Serializable]
public class TrickRecord
{
    public int id;
    public string name = "";
    public string clipBase = "";
    public bool flagA;
    public bool linked;
    public int points;
    public float startSpeed;
    public float endSpeed;
    public float loopSpeed;
    public int chainMark;

    // The empty record: id 0, no texts, no flags, no numbers.
    public TrickRecord() {}

    public TrickRecord(int id, string name, string clipBase, bool flagA, bool linked, int points, float startSpeed, float endSpeed,
                       float loopSpeed, int chainMark)
    {
        this.id = id;
        this.name = name;
        this.clipBase = clipBase;
        this.flagA = flagA;
        this.linked = linked;
        this.points = points;
        this.startSpeed = startSpeed;
        this.endSpeed = endSpeed;
        this.loopSpeed = loopSpeed;
        this.chainMark = chainMark;
    }
}

// One combo, as run scoring records it and as the levels' combination goals ask for it.
[Serializable]
public class RunRecord
{
    public List<TrickRecord> tricks = new List<TrickRecord>();
    public int kindThreeCount;
    public int kindTwoCount;
    public int spins;
    public bool hasContent;

    public RunRecord() {}

    public RunRecord(int kindThreeCount, int kindTwoCount, int spins, List<TrickRecord> tricks, bool hasContent)
    {
        this.kindThreeCount = kindThreeCount;
        this.kindTwoCount = kindTwoCount;
        this.spins = spins;
        this.tricks = tricks;
        this.hasContent = hasContent;
    }
}

// Turns the rider's tricks into combos and points. Consecutive tricks form a combo whose
// multiplier grows by 0.2 a trick; a trick repeated in the run counts less; held tricks and
// spins earn points by the second. The combo is banked once both wheels are down (or the level
// is finished) and lost when the rider stops.
public class RunScoreKeeper : MonoBehaviour
{
    public const int RepeatSlots = 50;
    const string kLeaderboardPrefix = "best.";

    // Everything here is run state or found at start: nothing is stored with the scene.
    [NonSerialized] public RunRecord openCombo = new RunRecord();
    [NonSerialized] public List<RunRecord> finishedCombos = new List<RunRecord>();
    [NonSerialized] public RiderState riderState;
    [NonSerialized] public int[] repeatCounts = new int[RepeatSlots];
    [NonSerialized] public TrickRecord lastTrick = new TrickRecord();
    [NonSerialized] public LevelFlowController levelFlow;
    [NonSerialized] public ProgressData progress;
    [NonSerialized] public string levelName = "";
    [NonSerialized] public float heldSeconds;
    [NonSerialized] public bool heldActive;
    [NonSerialized] public bool comboActive;
    [NonSerialized] public float spinSeconds;
    [NonSerialized] public bool spinActive;
    [NonSerialized] public float spinRate = 3300f;
    [NonSerialized] public float comboPoints;
    [NonSerialized] public int heldPoints;
    [NonSerialized] public int totalScore;
    [NonSerialized] public float multiplier = 1.0f;
    [NonSerialized] public int bestScore;
    [NonSerialized] public bool clearPending;
    [NonSerialized] public bool tutorialScene;

    // Waits the seconds on the real-time clock, one frame at a time: it runs while game time
    // stands still.
    public static IEnumerator WaitRealtime(float seconds)
    {
        float until = Time.realtimeSinceStartup + seconds;
        while (Time.realtimeSinceStartup < until)
            yield return null;
    }

    void Start()
    {
        SetupRun();
    }

    void Update()
    {
        UpdateRun();
    }

    public void SetupRun()
    {
        riderState = GetComponent<RiderState>();
        progress = GetComponent<ProgressData>();
        GameObject flow = GameObject.Find(LevelObjectNames.LevelFlow);
        levelFlow = flow != null ? flow.GetComponent<LevelFlowController>() : null;
        levelName = ProgressData.CurrentLevelName();
        openCombo.tricks = new List<TrickRecord>();
        lastTrick = new TrickRecord();
        bestScore = PlayerPrefs.GetInt(GameKeys.BestScoreKey(levelName));
        tutorialScene = Array.IndexOf(RideControls.TutorialScenes, Application.loadedLevelName) >= 0;
    }

    public int GetTotalScore()
    {
        return totalScore;
    }

    // A trick id the repeat table has no slot for counts as never repeated and is not counted.
    static bool HasSlot(TrickRecord t)
    {
        return t.id >= 0 && t.id < RepeatSlots;
    }

    public float RepeatDivisor(TrickRecord t)
    {
        return 1f + (HasSlot(t) ? repeatCounts[t.id] : 0) / 10f;
    }

    void CountRepeat(TrickRecord t)
    {
        if (HasSlot(t))
            repeatCounts[t.id] += 1;
    }

    void StopClear()
    {
        if (clearPending)
            StopCoroutine("ClearComboDisplayRoutine");
    }

    void ComboStep()
    {
        if (!comboActive)
        {
            if (levelFlow != null)
                levelFlow.ShowTrickList();
            comboActive = true;
        }
        else
        {
            multiplier += 0.2f;
            SetFlowMultiplier(multiplier);
        }
    }

    void SetFlowMultiplier(float value)
    {
        if (levelFlow != null)
            levelFlow.multiplier = value;
    }

    void Recorded()
    {
        openCombo.hasContent = true;
        if (levelFlow != null)
            levelFlow.BuildTrickListText(openCombo, finishedCombos);
    }

    void RecordByName(TrickRecord t)
    {
        RunTrace.Trick(t.name, t.points);
        ComboStep();
        openCombo.tricks.Add(t);
        Recorded();
    }

    void RecordSpin(TrickRecord t)
    {
        RunTrace.Trick(t.name, t.points);
        ComboStep();
        openCombo.spins += 1;
        Recorded();
    }

    void RecordByKind(TrickRecord t)
    {
        RunTrace.Trick(t.name, t.points);
        ComboStep();
        if (t.id == 2)
            openCombo.kindTwoCount += 1;
        else if (t.id == 3)
            openCombo.kindThreeCount += 1;
        Recorded();
    }

    // A trick after one with a chain mark starts a new line of the combo text; a balance trick
    // does so after one without.
    void ChainBreak(bool balance)
    {
        if (!openCombo.hasContent)
            return;
        if ((lastTrick.chainMark != 0) != balance)
            CloseOpenCombo();
    }

    public void CloseOpenCombo()
    {
        if (openCombo.hasContent)
            finishedCombos.Add(openCombo);
        openCombo = new RunRecord();
    }

    void ShowCombo(int points)
    {
        if (levelFlow != null)
            levelFlow.ShowComboPoints(points);
    }

    public int DisplayValue()
    {
        return (int)(comboPoints + heldPoints * heldSeconds + spinSeconds * spinRate);
    }

    public void ScoreFlip(TrickRecord t)
    {
        ScoreOnce(t, true);
    }

    public void ScoreTrick(TrickRecord t)
    {
        ScoreOnce(t, false);
    }

    // A flip (recorded by kind) or a named trick: its points over the repeat divisor at once.
    void ScoreOnce(TrickRecord t, bool byKind)
    {
        ChainBreak(false);
        lastTrick = t;
        if (byKind)
            RecordByKind(t);
        else
            RecordByName(t);
        comboPoints += t.points / RepeatDivisor(t);
        ShowCombo((int)comboPoints);
        CountRepeat(t);
        StopClear();
    }

    public void StartHeldTrick(TrickRecord t)
    {
        ChainBreak(false);
        lastTrick = t;
        heldActive = true;
        RecordByName(t);
        heldPoints = (int)(t.points / RepeatDivisor(t));
        comboPoints += heldPoints;
        CountRepeat(t);
        StopClear();
    }

    public void EndHeldTrick()
    {
        comboPoints += heldPoints * heldSeconds;
        heldActive = false;
        heldSeconds = 0f;
    }

    public void StartBalanceTrick(TrickRecord t)
    {
        ChainBreak(true);
        lastTrick = t;
        heldActive = true;
        RecordByName(t);
        heldPoints = t.points;
        comboPoints += t.points / 10f;
        ShowCombo(DisplayValue());
        CountRepeat(t);
        StopClear();
    }

    public void EndBalanceTrick()
    {
        EndHeldTrick();
    }

    // The second group of balance tricks scores the same way.
    public void StartBalanceTrickB(TrickRecord t)
    {
        StartBalanceTrick(t);
    }

    public void EndBalanceTrickB()
    {
        EndHeldTrick();
    }

    public void StartSpin(TrickRecord t)
    {
        ChainBreak(false);
        lastTrick = t;
        spinActive = true;
        RecordSpin(t);
        comboPoints += t.points;
        CountRepeat(t);
        StopClear();
    }

    public void EndSpin()
    {
        comboPoints += spinRate * spinSeconds;
        spinActive = false;
        spinSeconds = 0f;
    }

    // Replaces the trick just recorded; on an empty combo the trick is simply added.
    public void ReplaceLastTrick(TrickRecord t)
    {
        if (openCombo.tricks.Count > 0)
            openCombo.tricks.RemoveAt(openCombo.tricks.Count - 1);
        openCombo.tricks.Add(t);
        openCombo.hasContent = true;
        RunTrace.Trick(t.name, t.points);
        heldPoints = (int)(t.points / RepeatDivisor(t));
        comboPoints += heldPoints;
        ShowCombo((int)comboPoints);
        if (levelFlow != null)
            levelFlow.BuildTrickListText(openCombo, finishedCombos);
    }

    public void UpdateRun()
    {
        if (riderState == null)
            return;
        float dt = Time.deltaTime;
        if (heldActive && !riderState.balanceEnding && !riderState.contactExitWindow)
            heldSeconds += dt;
        if (spinActive)
            spinSeconds += dt;
        if ((heldActive || spinActive) && !riderState.contactExitWindow)
            ShowCombo(DisplayValue());
        if (comboActive && riderState.finished)
            StartCoroutine("EndComboRoutine");
        if (comboActive && !riderState.frontWheelAirborne && !riderState.rearWheelAirborne && !riderState.finished)
            StartCoroutine("EndComboRoutine");
        if (riderState.stopped && comboActive)
        {
            comboActive = false;
            ClearHeldAndSpin();
            DropCombo();
        }
    }

    void ClearHeldAndSpin()
    {
        heldActive = false;
        spinActive = false;
        heldSeconds = 0f;
        spinSeconds = 0f;
        heldPoints = 0;
    }

    IEnumerator EndComboRoutine()
    {
        comboActive = false;
        yield return null;
        yield return new WaitForEndOfFrame();
        if (riderState != null && riderState.stopped)
        {
            ClearHeldAndSpin();
            DropCombo();
        }
        else
        {
            BankCombo();
            ClearHeldAndSpin();
        }
    }

    public void BankCombo()
    {
        if (riderState != null && (riderState.wheelieHeld || riderState.stoppieHeld))
            EndBalanceTrick();
        float chain = comboPoints * multiplier;
        totalScore += (int)chain;
        RunTrace.Combo((int)chain, totalScore);
        if (levelFlow != null)
            levelFlow.ShowScore(totalScore);
        CloseOpenCombo();
        if (!tutorialScene && riderState != null && riderState.riding)
        {
            AchievementCenter.EvaluateAchievements(AchievementCenter.instance, finishedCombos);
            if (progress != null)
            {
                progress.CheckComboGoal(finishedCombos);
                progress.CheckFirstGoal(chain);
                progress.CheckSecondGoal(totalScore);
            }
        }
        ForgetCombo();
    }

    public void DropCombo()
    {
        ForgetCombo();
    }

    // What banking and dropping share: the chain ends and its display clears a second later.
    void ForgetCombo()
    {
        multiplier = 1.0f;
        SetFlowMultiplier(1.0f);
        comboPoints = 0f;
        openCombo = new RunRecord();
        finishedCombos = new List<RunRecord>();
        StartCoroutine("ClearComboDisplayRoutine");
        if (levelFlow != null)
            levelFlow.StartTrickListFade();
    }

    IEnumerator ClearComboDisplayRoutine()
    {
        clearPending = true;
        yield return new WaitForSeconds(1f);
        ShowCombo(0);
        SetFlowMultiplier(1.0f);
        clearPending = false;
    }

    public void ResetRun()
    {
        Array.Clear(repeatCounts, 0, repeatCounts.Length);
        heldSeconds = 0f;
        heldActive = false;
        spinSeconds = 0f;
        spinActive = false;
        comboPoints = 0f;
        totalScore = 0;
        heldPoints = 0;
        multiplier = 1.0f;
        ShowCombo(0);
        if (levelFlow != null)
            levelFlow.ShowScore(0);
        SetFlowMultiplier(1.0f);
        finishedCombos = new List<RunRecord>();
        CloseOpenCombo();
        clearPending = false;
    }

    static bool AssistOn()
    {
        return PlayerPrefs.GetInt(GameKeys.PlatformRidingKey) == 1 || PlayerPrefs.GetInt(GameKeys.RiderAssistKey) == 1;
    }

    // At the level's end: a score above the stored best goes to the leaderboard and becomes the
    // new best, unless a riding assist was on.
    public void SubmitBestScore()
    {
        if (totalScore <= bestScore)
            return;
        string leaderboard = kLeaderboardPrefix + Application.loadedLevelName;
        if (AssistOn())
            return;
        GameCenterBinding.ReportScore((long)totalScore, leaderboard);
        if (levelFlow != null)
            levelFlow.ShowMessage(LevelTexts.NewBest, 0.4f);
        PlayerPrefs.SetInt(GameKeys.BestScoreKey(levelName), totalScore);
        bestScore = totalScore;
    }
}
