using System;
using System.Runtime.InteropServices;

namespace OrbelEngine
{
    // A shader and, through its static members, the global shader state.
    public partial class Shader : Object
    {
        public static void SetGlobalColor(string propertyName, Color color)
        {
            INTERNAL_CALL_SetGlobalColor(PropertyToID(propertyName), ref color);
        }

        public static void SetGlobalColor(int nameID, Color color)
        {
            INTERNAL_CALL_SetGlobalColor(nameID, ref color);
        }

        public static void SetGlobalVector(string propertyName, Vector4 vec)
        {
            SetGlobalColor(propertyName, (Color)vec);
        }

        public static void SetGlobalVector(int nameID, Vector4 vec)
        {
            SetGlobalColor(nameID, (Color)vec);
        }

        public static void SetGlobalFloat(string propertyName, float value)
        {
            SetGlobalFloat(PropertyToID(propertyName), value);
        }

        public static void SetGlobalInt(string propertyName, int value)
        {
            SetGlobalFloat(propertyName, (float)value);
        }

        public static void SetGlobalInt(int nameID, int value)
        {
            SetGlobalFloat(nameID, (float)value);
        }

        public static void SetGlobalTexture(string propertyName, Texture tex)
        {
            SetGlobalTexture(PropertyToID(propertyName), tex);
        }

        public static void SetGlobalMatrix(string propertyName, Matrix4x4 mat)
        {
            INTERNAL_CALL_SetGlobalMatrix(PropertyToID(propertyName), ref mat);
        }

        public static void SetGlobalMatrix(int nameID, Matrix4x4 mat)
        {
            INTERNAL_CALL_SetGlobalMatrix(nameID, ref mat);
        }
    }

    // A shader with its property values and keywords.
    public partial class Material : Object
    {
        // The property the main colour members read and write, and the main texture's.
        private const string kMainColorName = "_Color";
        private const string kMainTextureName = "_MainTex";

        // For wrappers the engine makes of its own materials (procedural ones among them).
        internal Material()
        {
        }

        public Material(string contents)
        {
            Internal_CreateWithString(this, contents);
        }

        public Material(Shader shader)
        {
            Internal_CreateWithShader(this, shader);
        }

        public Material(Material source)
        {
            Internal_CreateWithMaterial(this, source);
        }

        // A material of a new shader made from the text.
        public static Material Create(string scriptContents)
        {
            return new Material(scriptContents);
        }

        public Color color
        {
            get { return GetColor(kMainColorName); }
            set { SetColor(kMainColorName, value); }
        }

        public Texture mainTexture
        {
            get { return GetTexture(kMainTextureName); }
            set { SetTexture(kMainTextureName, value); }
        }

        public Vector2 mainTextureOffset
        {
            get { return GetTextureOffset(kMainTextureName); }
            set { SetTextureOffset(kMainTextureName, value); }
        }

        public Vector2 mainTextureScale
        {
            get { return GetTextureScale(kMainTextureName); }
            set { SetTextureScale(kMainTextureName, value); }
        }

        public void SetColor(string propertyName, Color color)
        {
            SetColor(Shader.PropertyToID(propertyName), color);
        }

        public void SetColor(int nameID, Color color)
        {
            INTERNAL_CALL_SetColor(nameID, ref color);
        }

        public Color GetColor(string propertyName)
        {
            return GetColor(Shader.PropertyToID(propertyName));
        }

        public Color GetColor(int nameID)
        {
            Color color;
            GetColor(nameID, out color);
            return color;
        }

        // Through the colour members, so a colour property is converted like a colour.
        public void SetVector(string propertyName, Vector4 vector)
        {
            SetColor(propertyName, new Color(vector.x, vector.y, vector.z, vector.w));
        }

        public void SetVector(int nameID, Vector4 vector)
        {
            SetColor(nameID, new Color(vector.x, vector.y, vector.z, vector.w));
        }

        public Vector4 GetVector(string propertyName)
        {
            Color color = GetColor(propertyName);
            return new Vector4(color.r, color.g, color.b, color.a);
        }

        public Vector4 GetVector(int nameID)
        {
            Color color = GetColor(nameID);
            return new Vector4(color.r, color.g, color.b, color.a);
        }

        public void SetTexture(string propertyName, Texture texture)
        {
            SetTexture(Shader.PropertyToID(propertyName), texture);
        }

        public Texture GetTexture(string propertyName)
        {
            return GetTexture(Shader.PropertyToID(propertyName));
        }

        public void SetTextureOffset(string propertyName, Vector2 offset)
        {
            INTERNAL_CALL_SetTextureOffset(propertyName, ref offset);
        }

        public void SetTextureScale(string propertyName, Vector2 scale)
        {
            INTERNAL_CALL_SetTextureScale(propertyName, ref scale);
        }

        public Vector2 GetTextureOffset(string propertyName)
        {
            Vector2 offset;
            Internal_GetTextureOffset(propertyName, out offset);
            return offset;
        }

        public Vector2 GetTextureScale(string propertyName)
        {
            Vector2 scale;
            Internal_GetTextureScale(propertyName, out scale);
            return scale;
        }

        public void SetMatrix(string propertyName, Matrix4x4 matrix)
        {
            SetMatrix(Shader.PropertyToID(propertyName), matrix);
        }

        public void SetMatrix(int nameID, Matrix4x4 matrix)
        {
            INTERNAL_CALL_SetMatrix(nameID, ref matrix);
        }

        public Matrix4x4 GetMatrix(string propertyName)
        {
            return GetMatrix(Shader.PropertyToID(propertyName));
        }

        public Matrix4x4 GetMatrix(int nameID)
        {
            Matrix4x4 matrix;
            GetMatrix(nameID, out matrix);
            return matrix;
        }

        public void SetFloat(string propertyName, float value)
        {
            SetFloat(Shader.PropertyToID(propertyName), value);
        }

        public float GetFloat(string propertyName)
        {
            return GetFloat(Shader.PropertyToID(propertyName));
        }

        public void SetInt(string propertyName, int value)
        {
            SetFloat(propertyName, (float)value);
        }

        public void SetInt(int nameID, int value)
        {
            SetFloat(nameID, (float)value);
        }

        // Truncated toward zero.
        public int GetInt(string propertyName)
        {
            return (int)GetFloat(propertyName);
        }

        public int GetInt(int nameID)
        {
            return (int)GetFloat(nameID);
        }

        public bool HasProperty(string propertyName)
        {
            return HasProperty(Shader.PropertyToID(propertyName));
        }

        public string GetTag(string tag, bool searchFallbacks)
        {
            return GetTag(tag, searchFallbacks, "");
        }
    }

    // A material whose textures are generated from its inputs. The engine makes these; a new
    // value set on an input is used at the next rebuild, and read back only after it.
    public partial class ProceduralMaterial : Material
    {
        public ProceduralMaterial()
            : base("")
        {
        }

        public Vector4 GetProceduralVector(string inputName)
        {
            Vector4 value;
            GetProceduralVector(inputName, out value);
            return value;
        }

        public Color GetProceduralColor(string inputName)
        {
            Color value;
            GetProceduralColor(inputName, out value);
            return value;
        }

        public void SetProceduralVector(string inputName, Vector4 inputVector)
        {
            INTERNAL_CALL_SetProceduralVector(inputName, ref inputVector);
        }

        public void SetProceduralColor(string inputName, Color color)
        {
            INTERNAL_CALL_SetProceduralColor(inputName, ref color);
        }
    }

    // What a procedural material tells of one of its inputs.
    public sealed class ProceduralPropertyDescription
    {
        public string name;
        public string label;
        public string group;
        public int type;
        public bool hasRange;
        public float minimum;
        public float maximum;
        public float step;
        public string[] enumOptions;
        public string[] componentLabels;
    }

    // Per-object property values handed to renderers and draw calls. The object owns its native
    // block through its first field, holding one reference that the finalizer gives back.
    [StructLayout(LayoutKind.Sequential)]
    public sealed partial class MaterialPropertyBlock
    {
#pragma warning disable 0169, 0649
        internal IntPtr m_Ptr;
#pragma warning restore 0169, 0649

        public MaterialPropertyBlock()
        {
            InitBlock();
        }

        ~MaterialPropertyBlock()
        {
            DestroyBlock();
        }

        public void AddFloat(string name, float value)
        {
            AddFloat(Shader.PropertyToID(name), value);
        }

        public void AddVector(string name, Vector4 value)
        {
            AddVector(Shader.PropertyToID(name), value);
        }

        public void AddVector(int nameID, Vector4 value)
        {
            INTERNAL_CALL_AddVector(nameID, ref value);
        }

        public void AddColor(string name, Color value)
        {
            AddColor(Shader.PropertyToID(name), value);
        }

        public void AddColor(int nameID, Color value)
        {
            INTERNAL_CALL_AddColor(nameID, ref value);
        }

        public void AddMatrix(string name, Matrix4x4 value)
        {
            AddMatrix(Shader.PropertyToID(name), value);
        }

        public void AddMatrix(int nameID, Matrix4x4 value)
        {
            INTERNAL_CALL_AddMatrix(nameID, ref value);
        }

        public void AddTexture(string name, Texture value)
        {
            AddTexture(Shader.PropertyToID(name), value);
        }

        public float GetFloat(string name)
        {
            return GetFloat(Shader.PropertyToID(name));
        }

        public Vector4 GetVector(string name)
        {
            return GetVector(Shader.PropertyToID(name));
        }

        public Vector4 GetVector(int nameID)
        {
            Vector4 value;
            GetVector(nameID, out value);
            return value;
        }

        public Matrix4x4 GetMatrix(string name)
        {
            return GetMatrix(Shader.PropertyToID(name));
        }

        public Matrix4x4 GetMatrix(int nameID)
        {
            Matrix4x4 value;
            GetMatrix(nameID, out value);
            return value;
        }

        public Texture GetTexture(string name)
        {
            return GetTexture(Shader.PropertyToID(name));
        }
    }
}
