using OrbelEngine;

namespace TextGeneratorBenchmarks
{
    // A 1,000-character text laid out and its vertices read, as a script that draws its own text
    // does each time the text changes.
    public static class Generation
    {
        static TextGenerator s_Generator;
        static TextGenerationSettings s_Settings;
        static string s_Text;

        public static int Build(Font font, string text)
        {
            s_Generator = new TextGenerator(text.Length);
            s_Settings = new TextGenerationSettings
            {
                color = Color.white,
                font = font,
                extents = new Vector2(2000, 2000),
                pivot = new Vector2(0.5f, 0.5f),
            };
            s_Text = text;
            return Generate();
        }

        // The number of vertices read.
        public static int Generate()
        {
            s_Generator.PopulateAlways(s_Text, s_Settings);
            return s_Generator.verts.Count;
        }
    }
}
