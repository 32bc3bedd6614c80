// The side, corner or centre of the reference rectangle a screen anchor keeps its object on.
public enum UIAnchorSide
{
    LowerLeft = 0,
    MidLeft = 1,
    UpperLeft = 2,
    UpperMid = 3,
    UpperRight = 4,
    MidRight = 5,
    LowerRight = 6,
    LowerMid = 7,
    Middle = 8,
}
