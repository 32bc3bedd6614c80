// How a panel uses its clip area.
public enum UIClipMode
{
    Off = 0,
    // Accepted and treated alike: the area serves visibility, anchoring, sides and constraining,
    // without soft edges, clip shader or culling.
    Reserved1 = 1,
    Reserved2 = 2,
    // Widgets are cut off with a soft border; the batches draw with a clipping shader.
    SoftEdges = 3,
    // The area only bounds content, for constraining, sides and anchoring.
    BoundsOnly = 4,
}
