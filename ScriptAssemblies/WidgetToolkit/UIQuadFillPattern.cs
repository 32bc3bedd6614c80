// The direction in which a filled image widget shows its fraction: straight from one side, or as
// a sweep around a corner, the bottom centre or the centre.
public enum UIQuadFillPattern
{
    Horizontal = 0,
    Vertical = 1,
    QuarterRadial = 2,
    HalfRadial = 3,
    FullRadial = 4,
}
