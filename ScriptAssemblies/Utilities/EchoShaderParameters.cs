// The shader parameters echo objects drive, by slot: the names the game's shaders declare
// (Game/EchoPanel.shader uses the texture offsets). One list, so scripts and shaders agree.
public static class EchoShaderParameters
{
    public const string VectorSlot1 = "_EchoTint";
    public const string VectorSlot2 = "_EchoColor";
    public const string VectorSlot3 = "_EchoVector";
    public const string FloatSlot1 = "_EchoIntensity";
    public const string FloatSlot2 = "_EchoBlend";
    public const string FloatSlot3 = "_EchoFloat3";
    public const string FloatSlot4 = "_EchoFloat4";
    public const string FloatSlot5 = "_EchoFloat5";
    public const string FloatSlot6 = "_EchoFloat6";
    // Texture offsets of two layers: (x, y) and (z, w).
    public const string Offsets = "_EchoOffsets";
    // Four points in the object's local space.
    public const string Point0 = "_EchoPoint0";
    public const string Point1 = "_EchoPoint1";
    public const string Point2 = "_EchoPoint2";
    public const string Point3 = "_EchoPoint3";
    // Set in halves (x, y) and (z, w).
    public const string VectorSlot9 = "_EchoParams";
    // The colour of the tint materials' copies.
    public const string TintColor = "_TintColor";
}
