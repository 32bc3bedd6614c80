// How a stretch-to-fit sizes its object from the reference rectangle.
public enum UIStretchMode
{
    NoStretch = 0,
    WidthOnly = 1,
    HeightOnly = 2,
    WidthAndHeight = 3,
    FromHeight = 4,
    CoverKeepAspect = 5,
    ContainKeepAspect = 6,
}
