using OrbelEngine;

// The base of the image effects that draw through one material made from one shader: the
// component switches itself off in Start when the device or its shader cannot run it, and makes
// its material on first use.
public class ShaderEffectBase : MonoBehaviour
{
    public Shader shader;
    public Material material;

    public virtual void OnDisable()
    {
        EffectMaterials.Drop(material);
    }

    public virtual void Start()
    {
        if (!SystemInfo.supportsImageEffects)
        {
            enabled = false;
            return;
        }
        if (!shader || !shader.isSupported)
            enabled = false;
    }

    // The effect's material, made from its shader when absent (never made or destroyed).
    protected Material EffectMaterial
    {
        get
        {
            return EffectMaterials.Made(shader, ref material);
        }
    }
}

// Drawing steps the single-material effects share.
public class EffectBlits
{
    const float kDegreesToRadians = 0.017453292f;

    // The rotation distortion of the swirl and whirl effects. A source addressed upside down
    // (negative texel height) mirrors the centre and the turn so the picture turns the same way.
    public static void RenderRotationDistortion(Material material, RenderTexture source, RenderTexture destination, float angle,
                                                Vector2 centre, Vector2 radius)
    {
        if (source.texelSize.y < 0)
        {
            centre.y = 1 - centre.y;
            angle = -angle;
        }
        Matrix4x4 rotation = Matrix4x4.TRS(Vector3.zero, Quaternion.Euler(0, 0, angle), Vector3.one);
        material.SetMatrix(EffectProperties.RotationMatrix, rotation);
        material.SetVector(EffectProperties.CentreAndRadius, new Vector4(centre.x, centre.y, radius.x, radius.y));
        material.SetFloat(EffectProperties.Angle, angle * kDegreesToRadians);
        Graphics.Blit(source, destination, material);
    }

    public static void BlitPlain(RenderTexture source, RenderTexture destination)
    {
        Graphics.Blit(source, destination);
    }

    public static void BlitWithMaterial(Material material, RenderTexture source, RenderTexture destination)
    {
        Graphics.Blit(source, destination, material);
    }
}
