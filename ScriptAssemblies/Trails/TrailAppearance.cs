using System;
using OrbelEngine;

// How a trail component's strips look: material (also the batching key), width and colour by
// normalised age (or along the strip), lifetime, texture repeat and facing.
[Serializable]
public class TrailAppearance
{
    public Material material;
    // Half-width of the strip.
    public AnimationCurve widthOverAge = new AnimationCurve();
    // None until the reset step makes one.
    public Gradient colourOverAge;
    // A point is live while its age is below this (seconds).
    public float lifetime = 1.0f;
    public bool widthAlongStrip;
    public bool colourAlongStrip;
    // World length over which u runs from 0 to 1; 0 or less stretches the texture once.
    public float textureRepeatLength;
    // The strip faces facingDirection instead of the main camera.
    public bool fixedFacing;
    public Vector3 facingDirection;
    // With fixedFacing, facingDirection is in the component's local space when a point is made.
    public bool facingInLocalSpace;
}
