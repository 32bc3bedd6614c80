using System;

// Attributes scripts put on their serialized fields to guide an editor. The player only keeps
// the values given to their constructors.
namespace OrbelEngine
{
    [AttributeUsage(AttributeTargets.Field, Inherited = true, AllowMultiple = false)]
    public abstract class FieldAnnotationAttribute : Attribute
    {
        public int order { get; set; }

        protected FieldAnnotationAttribute()
        {
            order = 0;
        }
    }

    public sealed class DualTextAnnotationAttribute : FieldAnnotationAttribute
    {
        public readonly string first;
        public readonly string second;

        public DualTextAnnotationAttribute(string first, string second)
        {
            this.first = first;
            this.second = second;
        }
    }

    public sealed class TextAnnotationAttribute : FieldAnnotationAttribute
    {
        public readonly string text;

        public TextAnnotationAttribute(string text)
        {
            this.text = text;
        }
    }

    public sealed class NoteAnnotationAttribute : FieldAnnotationAttribute
    {
        public readonly string note;

        public NoteAnnotationAttribute(string note)
        {
            this.note = note;
        }
    }

    public sealed class SpacingAnnotationAttribute : FieldAnnotationAttribute
    {
        public readonly float height;

        public SpacingAnnotationAttribute(float height)
        {
            this.height = height;
        }
    }

    public sealed class RangeAnnotationAttribute : FieldAnnotationAttribute
    {
        public readonly float min;
        public readonly float max;

        public RangeAnnotationAttribute(float min, float max)
        {
            this.min = min;
            this.max = max;
        }
    }

    public sealed class LineCountAnnotationAttribute : FieldAnnotationAttribute
    {
        public readonly int lines;

        public LineCountAnnotationAttribute()
        {
            lines = 3;
        }

        public LineCountAnnotationAttribute(int lines)
        {
            this.lines = lines;
        }
    }

    public sealed class LineRangeAnnotationAttribute : FieldAnnotationAttribute
    {
        public readonly int minLines;
        public readonly int maxLines;

        public LineRangeAnnotationAttribute()
        {
            minLines = 3;
            maxLines = 3;
        }

        public LineRangeAnnotationAttribute(int minLines, int maxLines)
        {
            this.minLines = minLines;
            this.maxLines = maxLines;
        }
    }

    // A field shown with a separating line and nothing else.
    public sealed class SeparatorAnnotationAttribute : FieldAnnotationAttribute
    {
        public SeparatorAnnotationAttribute()
        {
        }
    }
}
