// How one cell of a sliced image (an edge's middle or the centre) is drawn.
public enum UIQuadRegionMode
{
    Hidden = 0,
    Stretched = 1,
    Tiled = 2,
}
