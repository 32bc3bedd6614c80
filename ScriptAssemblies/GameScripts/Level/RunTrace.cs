using System.Globalization;
using OrbelEngine;

// The run's trace for tests of whole rides: with ORBEL_TEST_GAME_TRACE=1 in the environment, one
// "RunTrace frame N: ..." line for each launch, crash, restart, pause, resume, message, finish,
// score, tier and new best, and the
// rider's x every 100 frames. The level flow reports its restarts, pauses and messages here too.
public static class RunTrace
{
    public const string Variable = "ORBEL_TEST_GAME_TRACE";
    const int kPositionInterval = 100;

    static bool? s_Enabled;

    // The scripts' random numbers in a traced run (the crash and success texts are drawn from them).
    const int kTracedRunSeed = 1;

    // Read once; tests switch it on and off themselves. A traced run, read from the environment,
    // draws its random numbers from a fixed seed from then on (the rider reads this on its first
    // frame), so that two runs of the same input trace the same texts.
    public static bool enabled
    {
        get
        {
            if (!s_Enabled.HasValue)
            {
                s_Enabled = System.Environment.GetEnvironmentVariable(Variable) == "1";
                if (s_Enabled.Value)
                    Random.seed = kTracedRunSeed;
            }
            return s_Enabled.Value;
        }
        set { s_Enabled = value; }
    }

    static string Number(float value)
    {
        return value.ToString("0.000", CultureInfo.InvariantCulture);
    }

    static void Line(string what)
    {
        if (enabled)
            Debug.Log("RunTrace frame " + Time.frameCount.ToString(CultureInfo.InvariantCulture) + ": " + what);
    }

    public static void Scene(string name) { Line("scene \"" + name + "\""); }
    public static void Launch(float x) { Line("launch at x " + Number(x)); }
    public static void Crash(float x) { Line("crash at x " + Number(x)); }
    public static void Restart(float x) { Line("restart at x " + Number(x)); }
    public static void Pause(bool paused) { Line(paused ? "pause" : "resume"); }
    public static void Message(string text) { Line("message \"" + text + "\""); }
    public static void Finish(float x) { Line("finish at x " + Number(x)); }
    public static void Score(int score) { Line("score " + score.ToString(CultureInfo.InvariantCulture)); }
    public static void Tier(int tier) { Line("tier " + tier.ToString(CultureInfo.InvariantCulture)); }
    public static void Best(int best) { Line("best " + best.ToString(CultureInfo.InvariantCulture)); }
    public static void Trick(string name, int points) { Line("trick \"" + name + "\" " + points.ToString(CultureInfo.InvariantCulture)); }
    public static void Combo(int points, int total)
    {
        Line("combo " + points.ToString(CultureInfo.InvariantCulture) + " total " + total.ToString(CultureInfo.InvariantCulture));
    }

    // Called every frame; logs on every 100th.
    public static void RiderAt(float x)
    {
        if (enabled && Time.frameCount % kPositionInterval == 0)
            Line("rider at x " + Number(x));
    }

    // Called every frame by the follow camera; logs on every 100th.
    public static void CameraAt(float x)
    {
        if (enabled && Time.frameCount % kPositionInterval == 0)
            Line("camera at x " + Number(x));
    }
}
