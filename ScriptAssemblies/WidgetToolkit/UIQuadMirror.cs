// Which axes an image widget flips its image along.
public enum UIQuadMirror
{
    None = 0,
    Horizontal = 1,
    Vertical = 2,
    Both = 3,
}
