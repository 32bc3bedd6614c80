// What a text label does with text that does not fit its rectangle.
public enum UITextOverflow
{
    Shrink = 0,
    Truncate = 1,
    Grow = 2,
    GrowHeight = 3,
}
