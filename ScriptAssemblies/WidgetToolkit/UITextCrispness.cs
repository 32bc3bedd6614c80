// Whether a dynamic-font label rasterises its glyphs at the screen's pixel density. Only Always
// does; Auto behaves like Off.
public enum UITextCrispness
{
    Off = 0,
    Auto = 1,
    Always = 2,
}
