// Extra passes a text label draws under its text.
public enum UITextEffect
{
    None = 0,
    Shadow = 1,
    Outline = 2,
}
