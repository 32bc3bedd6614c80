namespace OrbelEngine
{
    // The device's microphones: recording into a clip that scripts play or read while it fills.
    public sealed partial class Microphone
    {
    }
}
