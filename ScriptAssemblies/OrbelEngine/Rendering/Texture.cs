using System;

namespace OrbelEngine
{
    // Pixel layouts of textures (the engine's format codes).
    public enum TextureFormat
    {
        Alpha8 = 1,
        ARGB4444 = 2,
        RGB24 = 3,
        RGBA32 = 4,
        ARGB32 = 5,
        RGB565 = 7,
        DXT1 = 10,
        DXT5 = 12,
        RGBA4444 = 13,
        BGRA32 = 14,
        PVRTC_RGB2 = 30,
        PVRTC_RGBA2 = 31,
        PVRTC_RGB4 = 32,
        PVRTC_RGBA4 = 33,
        ETC_RGB4 = 34,
        ATC_RGB4 = 35,
        ATC_RGBA8 = 36,
        EAC_R = 41,
        EAC_R_SIGNED = 42,
        EAC_RG = 43,
        EAC_RG_SIGNED = 44,
        ETC2_RGB = 45,
        ETC2_RGBA1 = 46,
        ETC2_RGBA8 = 47,
        ASTC_RGB_4x4 = 48,
        ASTC_RGB_5x5 = 49,
        ASTC_RGB_6x6 = 50,
        ASTC_RGB_8x8 = 51,
        ASTC_RGB_10x10 = 52,
        ASTC_RGB_12x12 = 53,
        ASTC_RGBA_4x4 = 54,
        ASTC_RGBA_12x12 = 59,
    }

    // How a texture is sampled between texels: the nearest one, linearly within a mip level, or
    // also between levels (as Bilinear on a texture without mip maps).
    public enum FilterMode
    {
        Point = 0,
        Bilinear = 1,
        Trilinear = 2,
    }

    public enum TextureWrapMode
    {
        Repeat = 0,
        Clamp = 1,
    }

    // The engine-wide anisotropic filtering: off, each texture's own level, or each level raised
    // to the forced minimum.
    public enum AnisotropicFiltering
    {
        Disable = 0,
        Enable = 1,
        ForceEnable = 2,
    }

    // The colour space the player renders in.
    public enum ColorSpace
    {
        Uninitialized = -1,
        Gamma = 0,
        Linear = 1,
    }

    // Whether a render texture reads and writes sRGB: as the active colour space says, never, or
    // always.
    public enum RenderTextureReadWrite
    {
        Default = 0,
        Linear = 1,
        sRGB = 2,
    }

    // What every texture kind shares: size, sampler settings and the device texture.
    public partial class Texture : Object
    {
        public virtual int width
        {
            get { return Internal_GetWidth(); }
            set { throw new Exception("not implemented"); }
        }

        public virtual int height
        {
            get { return Internal_GetHeight(); }
            set { throw new Exception("not implemented"); }
        }

        // One texel in texture coordinates.
        public Vector2 texelSize
        {
            get
            {
                Vector2 size;
                Internal_GetTexelSize(out size);
                return size;
            }
        }
    }

    // An image with optional mip maps and a copy of its pixels that scripts read and write; Apply
    // hands the pixels to the graphics device.
    public partial class Texture2D : Texture
    {
        public Texture2D(int width, int height)
        {
            Internal_Create(width, height, TextureFormat.ARGB32, true, false, IntPtr.Zero);
        }

        public Texture2D(int width, int height, TextureFormat format, bool mipmap)
        {
            Internal_Create(width, height, format, mipmap, false, IntPtr.Zero);
        }

        public Texture2D(int width, int height, TextureFormat format, bool mipmap, bool linear)
        {
            Internal_Create(width, height, format, mipmap, linear, IntPtr.Zero);
        }

        internal Texture2D(int width, int height, TextureFormat format, bool mipmap, bool linear, IntPtr nativeTex)
        {
            Internal_Create(width, height, format, mipmap, linear, nativeTex);
        }

        // A texture standing for a device texture made outside the engine.
        public static Texture2D CreateExternalTexture(int width, int height, TextureFormat format, bool mipmap, bool linear, IntPtr nativeTex)
        {
            return new Texture2D(width, height, format, mipmap, linear, nativeTex);
        }

        public void SetPixel(int x, int y, Color color)
        {
            INTERNAL_CALL_SetPixel(x, y, ref color);
        }

        public Color GetPixel(int x, int y)
        {
            Color color;
            GetPixel(x, y, out color);
            return color;
        }

        public Color GetPixelBilinear(float u, float v)
        {
            Color color;
            GetPixelBilinear(u, v, out color);
            return color;
        }

        public void SetPixels(Color[] colors)
        {
            SetPixels(colors, 0);
        }

        public void SetPixels(Color[] colors, int miplevel)
        {
            SetPixels(0, 0, Math.Max(1, width >> miplevel), Math.Max(1, height >> miplevel), colors, miplevel);
        }

        public void SetPixels(int x, int y, int blockWidth, int blockHeight, Color[] colors)
        {
            SetPixels(x, y, blockWidth, blockHeight, colors, 0);
        }

        public void SetPixels32(Color32[] colors)
        {
            SetPixels32(colors, 0);
        }

        public Color[] GetPixels()
        {
            return GetPixels(0);
        }

        public Color[] GetPixels(int miplevel)
        {
            return GetPixels(0, 0, Math.Max(1, width >> miplevel), Math.Max(1, height >> miplevel), miplevel);
        }

        public Color[] GetPixels(int x, int y, int blockWidth, int blockHeight)
        {
            return GetPixels(x, y, blockWidth, blockHeight, 0);
        }

        public Color32[] GetPixels32()
        {
            return GetPixels32(0);
        }

        public void Apply(bool updateMipmaps)
        {
            Apply(updateMipmaps, false);
        }

        public void Apply()
        {
            Apply(true, false);
        }

        public bool Resize(int width, int height)
        {
            return Internal_ResizeWH(width, height);
        }

        public void Compress(bool highQuality)
        {
            INTERNAL_CALL_Compress(highQuality);
        }

        public Rect[] PackTextures(Texture2D[] textures, int padding, int maximumAtlasSize)
        {
            return PackTextures(textures, padding, maximumAtlasSize, false);
        }

        public Rect[] PackTextures(Texture2D[] textures, int padding)
        {
            return PackTextures(textures, padding, 2048, false);
        }

        public void ReadPixels(Rect source, int destX, int destY, bool recalculateMipMaps)
        {
            INTERNAL_CALL_ReadPixels(ref source, destX, destY, recalculateMipMaps);
        }

        public void ReadPixels(Rect source, int destX, int destY)
        {
            INTERNAL_CALL_ReadPixels(ref source, destX, destY, true);
        }
    }

    // Six square faces (0 to 5) with optional mip maps and a copy of their pixels that scripts
    // read and write; Apply hands them to the graphics device as one cube texture.
    public partial class Cubemap : Texture
    {
        public Cubemap(int size, TextureFormat format, bool mipmap)
        {
            Internal_Create(this, size, format, mipmap);
        }

        public void SetPixel(int face, int x, int y, Color color)
        {
            INTERNAL_CALL_SetPixel(face, x, y, ref color);
        }

        public Color GetPixel(int face, int x, int y)
        {
            Color color;
            GetPixel(face, x, y, out color);
            return color;
        }

        public Color[] GetPixels(int face)
        {
            return GetPixels(face, 0);
        }

        public void SetPixels(Color[] colors, int face)
        {
            SetPixels(colors, face, 0);
        }

        public void Apply(bool updateMipmaps)
        {
            Apply(updateMipmaps, false);
        }

        public void Apply()
        {
            Apply(true, false);
        }

        public void SmoothEdges()
        {
            SmoothEdges(1);
        }
    }

    // A volume of width x height x depth texels, written level by level (slices stacked) and
    // uploaded by Apply.
    public partial class Texture3D : Texture
    {
        public Texture3D(int width, int height, int depth, TextureFormat format, bool mipmap)
        {
            Internal_Create(this, width, height, depth, format, mipmap);
        }

        public Color[] GetPixels()
        {
            return GetPixels(0);
        }

        public void SetPixels(Color[] colors)
        {
            SetPixels(colors, 0);
        }

        public void Apply()
        {
            Apply(true);
        }
    }

    // A texture whose tiles are made resident one by one, on devices that have them.
    public partial class SparseTexture : Texture
    {
        public SparseTexture(int width, int height, TextureFormat format, int mipCount)
        {
            Internal_Create(this, width, height, format, mipCount, false);
        }

        public SparseTexture(int width, int height, TextureFormat format, int mipCount, bool linear)
        {
            Internal_Create(this, width, height, format, mipCount, linear);
        }
    }

    // A texture that cameras and blits draw into. Its size and formats may change only until its
    // surfaces exist (Create, or first use).
    public partial class RenderTexture : Texture
    {
        public RenderTexture(int width, int height, int depth, RenderTextureFormat format, RenderTextureReadWrite readWrite)
        {
            Internal_CreateRenderTexture();
            this.width = width;
            this.height = height;
            this.depth = depth;
            this.format = format;
            bool sRGB = readWrite == RenderTextureReadWrite.sRGB;
            if (readWrite == RenderTextureReadWrite.Default)
                sRGB = QualitySettings.activeColorSpace == ColorSpace.Linear;
            Internal_SetSRGBReadWrite(sRGB);
        }

        public RenderTexture(int width, int height, int depth, RenderTextureFormat format)
            : this(width, height, depth, format, RenderTextureReadWrite.Default)
        {
        }

        public RenderTexture(int width, int height, int depth)
            : this(width, height, depth, RenderTextureFormat.Default, RenderTextureReadWrite.Default)
        {
        }

        public static RenderTexture GetTemporary(int width, int height, int depthBuffer, RenderTextureFormat format, RenderTextureReadWrite readWrite)
        {
            return GetTemporary(width, height, depthBuffer, format, readWrite, 1);
        }

        public static RenderTexture GetTemporary(int width, int height, int depthBuffer, RenderTextureFormat format)
        {
            return GetTemporary(width, height, depthBuffer, format, RenderTextureReadWrite.Default, 1);
        }

        public static RenderTexture GetTemporary(int width, int height, int depthBuffer)
        {
            return GetTemporary(width, height, depthBuffer, RenderTextureFormat.Default, RenderTextureReadWrite.Default, 1);
        }

        public static RenderTexture GetTemporary(int width, int height)
        {
            return GetTemporary(width, height, 0, RenderTextureFormat.Default, RenderTextureReadWrite.Default, 1);
        }

        public override int width
        {
            get { return Internal_GetWidth(); }
            set { Internal_SetWidth(value); }
        }

        public override int height
        {
            get { return Internal_GetHeight(); }
            set { Internal_SetHeight(value); }
        }

        public bool Create()
        {
            return INTERNAL_CALL_Create();
        }

        public void Release()
        {
            INTERNAL_CALL_Release();
        }

        public bool IsCreated()
        {
            return INTERNAL_CALL_IsCreated();
        }

        public void DiscardContents()
        {
            INTERNAL_CALL_DiscardContents();
        }

        public void MarkRestoreExpected()
        {
            INTERNAL_CALL_MarkRestoreExpected();
        }

        public RenderBuffer colorBuffer
        {
            get
            {
                RenderBuffer buffer;
                GetColorBuffer(out buffer);
                return buffer;
            }
        }

        public RenderBuffer depthBuffer
        {
            get
            {
                RenderBuffer buffer;
                GetDepthBuffer(out buffer);
                return buffer;
            }
        }

        public Vector2 GetTexelOffset()
        {
            Vector2 offset;
            Internal_GetTexelOffset(out offset);
            return offset;
        }
    }

    // A texture generated by a procedural material.
    public partial class ProceduralTexture : Texture
    {
        public ProceduralTexture()
        {
        }
    }
}
