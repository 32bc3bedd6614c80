namespace OrbelEngine
{
    // A sound asset. The audio module is not built yet: no clip is made from a download.
    public sealed partial class AudioClip : Object
    {
    }

    // The kind of sound data a clip is made from; 0 takes it from the address's extension.
    public enum AudioType
    {
        UNKNOWN = 0,
    }
}
