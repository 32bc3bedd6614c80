namespace OrbelEngine
{
    // Text read from the project: its text and its raw bytes come from the engine.
    public partial class TextAsset : Object
    {
        public override string ToString()
        {
            return text;
        }
    }
}
