using System;
using System.Collections;
using System.Collections.Generic;
using OrbelEngine;

// One trick as the trick sequencer reports it.
[Serializable]
public class TrickRecord
{
    public int id;
    public string name = "";
    public int points;
    public int chainMark;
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
}

// Turns the rider's tricks into combos and points.
public class RunScoreKeeper : MonoBehaviour
{
    // Waits the seconds on the real-time clock, one frame at a time: it runs while game time
    // stands still.
    public static IEnumerator WaitRealtime(float seconds)
    {
        float until = Time.realtimeSinceStartup + seconds;
        while (Time.realtimeSinceStartup < until)
            yield return null;
    }

    public void ScoreFlip(bool positive) {}
    public void EndBalanceTrick() {}
    public void ResetRun() {}
}
