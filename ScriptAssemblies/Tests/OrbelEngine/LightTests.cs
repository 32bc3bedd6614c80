using System;
using System.Collections.Generic;
using NUnit.Framework;
using OrbelEngine;

namespace OrbelEngine.Tests
{
    // Lights as scripts set them: the limits of their values, the shadow values that wait for the
    // next consistency check, cookies that must suit the light, render modes, the lights of a kind
    // on a layer, and a lit quad read back as colour, intensity and ambient change.
    [TestFixture]
    public class LightTests
    {
        static MeshTestSupport.Logged Log(Action action) { return MeshTestSupport.Log(action); }
        static Exception Raised(Action action) { return TextureTestSupport.Raised(action); }

        readonly List<Object> m_Made = new List<Object>();

        T Keep<T>(T made) where T : Object
        {
            m_Made.Add(made);
            return made;
        }

        [TearDown]
        public void DestroyWhatWasMade()
        {
            RenderSettings.ambientLight = new Color(0.2f, 0.2f, 0.2f, 1);
            foreach (Object made in m_Made)
            {
                Material material = made as Material;
                if (material != null)
                    RendererTestSupport.Destroy(material);
                else if (made != null)
                    Object.DestroyImmediate(made is Component ? ((Component)made).gameObject : made);
            }
            m_Made.Clear();
            NativeCameras.SetAntiAliasing(-1);
        }

        Light MakeLight(string name, LightType type)
        {
            Light light = Keep(new GameObject(name)).AddComponent<Light>();
            light.type = type;
            return light;
        }

        [Test]
        public void ANewLightIsAWhitePointLightOnEveryLayer()
        {
            Light light = Keep(new GameObject("Lamp")).AddComponent<Light>();
            Assert.AreEqual(new object[] { LightType.Point, Color.white, 1.0f, 10.0f, 30.0f, LightShadows.None, LightRenderMode.Auto, -1, false },
                            new object[] { light.type, light.color, light.intensity, light.range, light.spotAngle, light.shadows,
                                           light.renderMode, light.cullingMask, light.alreadyLightmapped });
            Assert.IsNull(light.cookie);
            Assert.IsNull(light.flare);
        }

        [Test]
        public void LightValuesAreKeptInTheirRanges()
        {
            Light light = MakeLight("Limits", LightType.Spot);
            var cases = new[]
            {
                new { what = "intensity 12", set = (Action<float>)(v => light.intensity = v), get = (Func<float>)(() => light.intensity), value = 12.0f, expected = 8.0f },
                new { what = "intensity -1", set = (Action<float>)(v => light.intensity = v), get = (Func<float>)(() => light.intensity), value = -1.0f, expected = 0.0f },
                new { what = "intensity NaN", set = (Action<float>)(v => light.intensity = v), get = (Func<float>)(() => light.intensity), value = float.NaN, expected = 0.0f },
                new { what = "intensity 2.5", set = (Action<float>)(v => light.intensity = v), get = (Func<float>)(() => light.intensity), value = 2.5f, expected = 2.5f },
                new { what = "range -5", set = (Action<float>)(v => light.range = v), get = (Func<float>)(() => light.range), value = -5.0f, expected = 0.0f },
                new { what = "range NaN", set = (Action<float>)(v => light.range = v), get = (Func<float>)(() => light.range), value = float.NaN, expected = 0.0f },
                new { what = "range 7", set = (Action<float>)(v => light.range = v), get = (Func<float>)(() => light.range), value = 7.0f, expected = 7.0f },
                new { what = "spotAngle 200", set = (Action<float>)(v => light.spotAngle = v), get = (Func<float>)(() => light.spotAngle), value = 200.0f, expected = 179.0f },
                new { what = "spotAngle 0", set = (Action<float>)(v => light.spotAngle = v), get = (Func<float>)(() => light.spotAngle), value = 0.0f, expected = 1.0f },
                new { what = "spotAngle NaN", set = (Action<float>)(v => light.spotAngle = v), get = (Func<float>)(() => light.spotAngle), value = float.NaN, expected = 1.0f },
                new { what = "spotAngle 45", set = (Action<float>)(v => light.spotAngle = v), get = (Func<float>)(() => light.spotAngle), value = 45.0f, expected = 45.0f },
                new { what = "cookieSize -2", set = (Action<float>)(v => light.cookieSize = v), get = (Func<float>)(() => light.cookieSize), value = -2.0f, expected = 0.0f },
                new { what = "cookieSize 3", set = (Action<float>)(v => light.cookieSize = v), get = (Func<float>)(() => light.cookieSize), value = 3.0f, expected = 3.0f },
                new { what = "shadowStrength 4", set = (Action<float>)(v => light.shadowStrength = v), get = (Func<float>)(() => light.shadowStrength), value = 4.0f, expected = 4.0f },
            };
            foreach (var c in cases)
            {
                c.set(c.value);
                Assert.AreEqual(c.expected, c.get(), c.what);
            }
            // Kinds, modes and masks are stored as given.
            light.type = (LightType)7;
            light.shadows = LightShadows.Soft;
            light.cullingMask = 1 << 31;
            light.alreadyLightmapped = true;
            light.color = new Color(2, -1, 0.5f, 0.25f);
            Assert.AreEqual(new object[] { (LightType)7, LightShadows.Soft, int.MinValue, true, new Color(2, -1, 0.5f, 0.25f) },
                            new object[] { light.type, light.shadows, light.cullingMask, light.alreadyLightmapped, light.color });
        }

        [Test]
        public void ShadowValuesAreClampedAtTheNextConsistencyCheck()
        {
            Light light = MakeLight("Shadows", LightType.Spot);
            var cases = new[]
            {
                new { bias = 20.0f, softness = 0.5f, fade = 9.0f, bias2 = 10.0f, softness2 = 1.0f, fade2 = 5.0f },
                new { bias = -1.0f, softness = 12.0f, fade = 0.0f, bias2 = 0.0f, softness2 = 8.0f, fade2 = 0.1f },
                new { bias = float.NaN, softness = float.NaN, fade = float.NaN, bias2 = 0.0f, softness2 = 1.0f, fade2 = 0.1f },
                new { bias = 0.5f, softness = 3.0f, fade = 2.0f, bias2 = 0.5f, softness2 = 3.0f, fade2 = 2.0f },
            };
            // Each of the three setters that run the check.
            var checks = new Action[] { () => light.spotAngle = 30, () => light.cookieSize = 5, () => light.cookie = Keep(new Texture2D(8, 8)) };
            int run = 0;
            foreach (var c in cases)
            {
                light.cookie = null;
                light.shadowBias = c.bias;
                light.shadowSoftness = c.softness;
                light.shadowSoftnessFade = c.fade;
                Assert.AreEqual(new[] { c.bias, c.softness, c.fade }, new[] { light.shadowBias, light.shadowSoftness, light.shadowSoftnessFade },
                                "stored as given until a check");
                checks[run++ % checks.Length]();
                Assert.AreEqual(new[] { c.bias2, c.softness2, c.fade2 }, new[] { light.shadowBias, light.shadowSoftness, light.shadowSoftnessFade },
                                "after a check: " + c.bias + ", " + c.softness + ", " + c.fade);
            }
        }

        [Test]
        public void CookiesMustSuitTheLight()
        {
            Texture2D square = Keep(new Texture2D(32, 32)), wide = Keep(new Texture2D(64, 32));
            Cubemap cube = Keep(NativeSettings.NewCubemap(16));
            const string kNotSquare = "Spotlight cookies must be square (width and height must be equal)";
            var cases = new[]
            {
                new { type = LightType.Point, cookie = (Texture)square, kept = false, error = false },
                new { type = LightType.Point, cookie = (Texture)cube, kept = true, error = false },
                new { type = LightType.Spot, cookie = (Texture)cube, kept = false, error = false },
                new { type = LightType.Spot, cookie = (Texture)wide, kept = false, error = true },
                new { type = LightType.Spot, cookie = (Texture)square, kept = true, error = false },
                new { type = LightType.Directional, cookie = (Texture)wide, kept = true, error = false },
                new { type = LightType.Directional, cookie = (Texture)cube, kept = false, error = false },
            };
            foreach (var c in cases)
            {
                Light light = MakeLight("Cookie", c.type);
                string[] errors = Log(() => light.cookie = c.cookie).errors;
                string what = c.type + " with " + c.cookie.width + "x" + c.cookie.height + " " + c.cookie.GetType().Name;
                Assert.AreEqual(c.kept ? c.cookie : null, light.cookie, what);
                Assert.AreEqual(c.error ? new[] { kNotSquare } : new string[0], errors, what);
            }
            Light spot = MakeLight("Gone", LightType.Spot);
            spot.cookie = square;
            spot.cookie = null;
            Assert.IsNull(spot.cookie);
        }

        [Test]
        public void RenderModesOutsideTheirCodesRaiseAndChangeNothing()
        {
            Light light = MakeLight("Mode", LightType.Directional);
            light.renderMode = LightRenderMode.ForceVertex;
            foreach (int mode in new[] { 3, -1, int.MaxValue })
            {
                Exception raised = Raised(() => light.renderMode = (LightRenderMode)mode);
                Assert.IsInstanceOf<ArgumentException>(raised, "mode " + mode);
                Assert.AreEqual("Invalid value for renderMode", raised.Message);
                Assert.AreEqual(LightRenderMode.ForceVertex, light.renderMode);
            }
            light.renderMode = LightRenderMode.ForcePixel;
            Assert.AreEqual(LightRenderMode.ForcePixel, light.renderMode);
        }

        [Test]
        public void GetLightsFindsTheEnabledLightsOfAKindWhoseMaskHoldsTheLayer()
        {
            Light everywhere = MakeLight("Everywhere", LightType.Point);
            Light notOnFour = MakeLight("NotOnFour", LightType.Point);
            notOnFour.cullingMask = ~(1 << 4);
            Light spot = MakeLight("Spot", LightType.Spot);
            Light off = MakeLight("Off", LightType.Point);
            off.enabled = false;
            Light highest = MakeLight("Highest", LightType.Point);
            highest.cullingMask = 1 << 31;
            var cases = new[]
            {
                new { type = LightType.Point, layer = 0, lights = new[] { everywhere, notOnFour } },
                new { type = LightType.Point, layer = 4, lights = new[] { everywhere } },
                new { type = LightType.Point, layer = 31, lights = new[] { everywhere, notOnFour, highest } },
                new { type = LightType.Spot, layer = 4, lights = new[] { spot } },
                new { type = LightType.Directional, layer = 0, lights = new Light[0] },
                new { type = LightType.Point, layer = 32, lights = new Light[0] },
                new { type = LightType.Point, layer = 255, lights = new Light[0] },
                new { type = LightType.Point, layer = -1, lights = new Light[0] },
                new { type = LightType.Point, layer = int.MinValue, lights = new Light[0] },
            };
            foreach (var c in cases)
            {
                Light[] found = Light.GetLights(c.type, c.layer);
                Assert.IsNotNull(found, "an array, never null");
                Assert.AreEqual(c.lights, found, c.type + " on layer " + c.layer);
            }
            Assert.IsNotNull(spot);
            Assert.IsNotNull(off);
        }

        [Test]
        public void ProbeGroupsKeepNoPositions()
        {
            // The group itself is not looked at: a bare wrapper answers alike.
            var group = new LightProbeGroup();
            Assert.AreEqual(0, group.probePositions.Length);
            group.probePositions = new[] { Vector3.one, Vector3.up };
            Assert.AreEqual(0, group.probePositions.Length, "the set positions are dropped");
            group.probePositions = null;
            Assert.AreEqual(0, group.probePositions.Length);
        }

        [Test]
        public void RetiredMembersReadTheirFixedValues()
        {
            Light light = MakeLight("Old", LightType.Point);
            light.shadowConstantBias = 3;
            light.shadowObjectSizeBias = 4;
            light.attenuate = false;
            Assert.AreEqual(new object[] { 0.0f, 0.0f, true }, new object[] { light.shadowConstantBias, light.shadowObjectSizeBias, light.attenuate });
        }

        // Colour times (the ambient plus the light's colour times intensity times the cosine to the
        // normal), each channel clamped: the lit colour of the shader below.
        const string kLit =
            "Shader \"Tests/Lit\" { Properties { _Color (\"Main Color\", Color) = (1, 1, 1, 1) } SubShader { Pass { " +
            "Tags { \"LightMode\" = \"ForwardBase\" } " +
            "Program \"vp\" { " +
            "SubProgram \"gles \" { Keywords { \"DIRECTIONAL\" \"LIGHTMAP_OFF\" } Bind \"vertex\" Vertex Bind \"normal\" Normal " +
            "Vector 0 [_WorldSpaceLightPos0] Vector 1 [_LightColor0] Vector 2 [glstate_lightmodel_ambient] Vector 3 [_Color] " +
            "\"!!GLES\n#ifdef VERTEX\nattribute vec4 _glesVertex;\nattribute vec3 _glesNormal;\nuniform highp mat4 glstate_matrix_mvp;\n" +
            "uniform highp mat4 _Object2World;\nuniform highp vec4 _WorldSpaceLightPos0;\nuniform mediump vec4 _LightColor0;\n" +
            "uniform mediump vec4 glstate_lightmodel_ambient;\nuniform mediump vec4 _Color;\nvarying mediump vec4 xlv_COLOR;\n" +
            "void main ()\n{\n  gl_Position = glstate_matrix_mvp * _glesVertex;\n" +
            "  highp vec3 normal = normalize ((_Object2World * vec4 (_glesNormal, 0.0)).xyz);\n" +
            "  mediump float diffuse = max (0.0, dot (normal, _WorldSpaceLightPos0.xyz));\n" +
            "  xlv_COLOR = vec4 (_Color.rgb * (glstate_lightmodel_ambient.rgb * 2.0 + _LightColor0.rgb * diffuse), _Color.a);\n}\n#endif\n" +
            "#ifdef FRAGMENT\nvarying mediump vec4 xlv_COLOR;\nvoid main ()\n{\n  gl_FragColor = xlv_COLOR;\n}\n#endif\" } " +
            "SubProgram \"gles3 \" { Keywords { \"DIRECTIONAL\" \"LIGHTMAP_OFF\" } Bind \"vertex\" Vertex Bind \"normal\" Normal " +
            "Vector 0 [_WorldSpaceLightPos0] Vector 1 [_LightColor0] Vector 2 [glstate_lightmodel_ambient] Vector 3 [_Color] " +
            "\"!!GLES3\n#version 300 es\n#ifdef VERTEX\nin vec4 _glesVertex;\nin vec3 _glesNormal;\nuniform highp mat4 glstate_matrix_mvp;\n" +
            "uniform highp mat4 _Object2World;\nuniform highp vec4 _WorldSpaceLightPos0;\nuniform mediump vec4 _LightColor0;\n" +
            "uniform mediump vec4 glstate_lightmodel_ambient;\nuniform mediump vec4 _Color;\nout mediump vec4 xlv_COLOR;\n" +
            "void main ()\n{\n  gl_Position = glstate_matrix_mvp * _glesVertex;\n" +
            "  highp vec3 normal = normalize ((_Object2World * vec4 (_glesNormal, 0.0)).xyz);\n" +
            "  mediump float diffuse = max (0.0, dot (normal, _WorldSpaceLightPos0.xyz));\n" +
            "  xlv_COLOR = vec4 (_Color.rgb * (glstate_lightmodel_ambient.rgb * 2.0 + _LightColor0.rgb * diffuse), _Color.a);\n}\n#endif\n" +
            "#ifdef FRAGMENT\nin mediump vec4 xlv_COLOR;\nout mediump vec4 _glesFragData;\nvoid main ()\n{\n  _glesFragData = xlv_COLOR;\n}\n#endif\" } } " +
            "Program \"fp\" { SubProgram \"gles \" { Keywords { \"DIRECTIONAL\" \"LIGHTMAP_OFF\" } \"!!GLES\" } " +
            "SubProgram \"gles3 \" { Keywords { \"DIRECTIONAL\" \"LIGHTMAP_OFF\" } \"!!GLES3\" } } } } }";

        // A quad facing the camera, lit head-on by a directional light, drawn into a render
        // texture and read back after each change from C#; it covers the middle two thirds of
        // the target.
        [Test]
        public void ALitQuadFollowsTheLightsColourIntensityAndTheAmbient()
        {
            if (!TextureTestSupport.HasDevice)
                Assert.Ignore("needs a graphics device: checked in the runs on a headless device");
            Mesh quad = Keep(RendererTestSupport.Quad("Lit"));
            quad.normals = new[] { new Vector3(0, 0, -1), new Vector3(0, 0, -1), new Vector3(0, 0, -1), new Vector3(0, 0, -1) };
            var material = Keep(new Material(kLit));
            material.color = new Color(1, 1, 0.5f, 1);
            Keep(RendererTestSupport.MeshObject("Wall", quad, material).gameObject);
            Camera camera = Keep(new GameObject("Eye")).AddComponent<Camera>();
            camera.transform.position = new Vector3(0, 0, -10);
            RenderTexture target = Keep(new RenderTexture(16, 16, 16));
            // Looking along +z, as the camera does, so the quad's normal points back at the light.
            Light sun = MakeLight("Sun", LightType.Directional);

            var cases = new[]
            {
                new { what = "a dim ambient and a white light", ambient = new Color(0.2f, 0.2f, 0.2f, 1), color = Color.white, intensity = 0.5f, expected = new Color(0.7f, 0.7f, 0.35f) },
                new { what = "the light's colour", ambient = new Color(0.2f, 0.2f, 0.2f, 1), color = new Color(0.25f, 0.5f, 1, 1), intensity = 0.5f, expected = new Color(0.325f, 0.45f, 0.35f) },
                new { what = "its intensity", ambient = new Color(0.2f, 0.2f, 0.2f, 1), color = new Color(0.25f, 0.5f, 1, 1), intensity = 1.0f, expected = new Color(0.45f, 0.7f, 0.6f) },
                new { what = "the ambient", ambient = new Color(0.4f, 0, 0.1f, 1), color = new Color(0.25f, 0.5f, 1, 1), intensity = 1.0f, expected = new Color(0.65f, 0.5f, 0.55f) },
                // 12 is kept as 8: 8 x 0.25 = 2 and every channel saturates.
                new { what = "an intensity past the limit", ambient = new Color(0, 0, 0, 1), color = new Color(0.25f, 0.5f, 1, 1), intensity = 12.0f, expected = new Color(1, 1, 1) },
                new { what = "no intensity", ambient = new Color(0.4f, 0, 0.1f, 1), color = new Color(0.25f, 0.5f, 1, 1), intensity = -3.0f, expected = new Color(0.4f, 0, 0.05f) },
            };
            foreach (var c in cases)
            {
                RenderSettings.ambientLight = c.ambient;
                sun.color = c.color;
                sun.intensity = c.intensity;
                NativeRenderers.RenderOrthographic(camera, target, 1.5f);
                Color32[] pixels = RendererTestSupport.ReadBack(target);
                foreach (int index in new[] { 8 * 16 + 8, 4 * 16 + 4, 11 * 16 + 11 })
                {
                    Color32 pixel = pixels[index];
                    string what = c.what + " at " + (index % 16) + "," + (index / 16) + ": " + pixel;
                    Assert.AreEqual(Mathf.RoundToInt(c.expected.r * 255), pixel.r, 2, what);
                    Assert.AreEqual(Mathf.RoundToInt(c.expected.g * 255), pixel.g, 2, what);
                    Assert.AreEqual(Mathf.RoundToInt(c.expected.b * 255), pixel.b, 2, what);
                }
            }
        }
    }
}
