// How an image widget lays its image into its rectangle.
public enum UIQuadDrawMode
{
    Plain = 0,
    Sliced = 1,
    Tiled = 2,
    Filled = 3,
    PerRegion = 4,
}
