namespace OrbelEngine
{
    // The audio kit's output settings: speaker mode, output rate, mixer buffer and the DSP clock
    // that scheduled sounds are timed by.
    public sealed partial class AudioSettings
    {
    }
}
