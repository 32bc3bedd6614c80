using System;
using NUnit.Framework;
using OrbelEngine;

namespace OrbelEngine.Tests
{
    // Components of the camera module whose script properties store what they are given.
    public class RenderingComponentTests
    {
        [Test]
        public void WindZonesStartWithTheirDefaultsAndKeepWhatIsSet()
        {
            GameObject tree = new GameObject("wind");
            WindZone zone = tree.AddComponent<WindZone>();
            var cases = new[]
            {
                new { what = "radius", get = (Func<float>)(() => zone.radius), set = (Action<float>)(v => zone.radius = v), initial = 20.0f },
                new { what = "windMain", get = (Func<float>)(() => zone.windMain), set = (Action<float>)(v => zone.windMain = v), initial = 1.0f },
                new { what = "windTurbulence", get = (Func<float>)(() => zone.windTurbulence), set = (Action<float>)(v => zone.windTurbulence = v), initial = 1.0f },
                new { what = "windPulseMagnitude", get = (Func<float>)(() => zone.windPulseMagnitude), set = (Action<float>)(v => zone.windPulseMagnitude = v), initial = 0.5f },
                new { what = "windPulseFrequency", get = (Func<float>)(() => zone.windPulseFrequency), set = (Action<float>)(v => zone.windPulseFrequency = v), initial = 0.01f },
            };
            Assert.AreEqual(0, zone.mode, "directional");
            foreach (var c in cases)
                Assert.AreEqual(c.initial, c.get(), c.what);
            // Nothing is limited or tested.
            foreach (float value in new[] { -3.0f, 0.0f, 1e30f, float.NaN })
                foreach (var c in cases)
                {
                    c.set(value);
                    Assert.AreEqual(value, c.get(), c.what + " " + value);
                }
            zone.mode = -4;
            Assert.AreEqual(-4, zone.mode);
            zone.enabled = false;
            Assert.IsFalse(zone.enabled);
            Object.DestroyImmediate(tree);
        }

        [Test]
        public void ProjectorsStoreTheirFrustumAsSet()
        {
            GameObject slide = new GameObject("projector");
            Projector projector = slide.AddComponent<Projector>();
            Assert.AreEqual(0.1f, projector.nearClipPlane);
            Assert.AreEqual(100.0f, projector.farClipPlane);
            Assert.IsNull(projector.material);
            // Setters store only: a near plane of 0 is kept until the next consistency check.
            projector.nearClipPlane = 0.0f;
            projector.farClipPlane = 5.0f;
            projector.fieldOfView = 30.0f;
            projector.aspectRatio = 2.0f;
            projector.orthographic = true;
            projector.orthographicSize = 4.0f;
            projector.ignoreLayers = 1 << 3;
            Assert.AreEqual(0.0f, projector.nearClipPlane);
            Assert.AreEqual(5.0f, projector.farClipPlane);
            Assert.AreEqual(30.0f, projector.fieldOfView);
            Assert.AreEqual(2.0f, projector.aspectRatio);
            Assert.IsTrue(projector.orthographic);
            Assert.AreEqual(4.0f, projector.orthographicSize);
            Assert.AreEqual(8, projector.ignoreLayers);
            Object.DestroyImmediate(slide);
        }

        [Test]
        public void ProjectorAliasesReadAndWriteTheSameSettings()
        {
            GameObject slide = new GameObject("projector");
            Projector projector = slide.AddComponent<Projector>();
            projector.orthographicAlias = true;
            Assert.IsTrue(projector.orthographic);
            projector.orthographic = false;
            Assert.IsFalse(projector.orthographicAlias);
            projector.orthographicSizeAlias = 3.5f;
            Assert.AreEqual(3.5f, projector.orthographicSize);
            projector.orthographicSize = -2.0f;
            Assert.AreEqual(-2.0f, projector.orthographicSizeAlias, "stored as given");
            Object.DestroyImmediate(slide);
        }

        [Test]
        public void LensFlareSettingsReachTheFlareManagerOnlyWhileRegistered()
        {
            GameObject source = new GameObject("flare");
            LensFlare lensFlare = source.AddComponent<LensFlare>();
            Assert.AreEqual(1.0f, NativeCameras.FlareRecordBrightness(lensFlare), "registered while enabled");
            lensFlare.brightness = 0.25f;
            Assert.AreEqual(0.25f, NativeCameras.FlareRecordBrightness(lensFlare));
            lensFlare.enabled = false;
            lensFlare.brightness = -3.0f;
            lensFlare.fadeSpeed = 0.0f;
            lensFlare.color = new Color(0.5f, 0.25f, 1.0f, 0.75f);
            Assert.AreEqual(-1.0f, NativeCameras.FlareRecordBrightness(lensFlare), "no record while disabled");
            Assert.AreEqual(new object[] { -3.0f, 0.0f, new Color(0.5f, 0.25f, 1.0f, 0.75f) },
                            new object[] { lensFlare.brightness, lensFlare.fadeSpeed, lensFlare.color }, "stored unchanged");
            lensFlare.enabled = true;
            Assert.AreEqual(-3.0f, NativeCameras.FlareRecordBrightness(lensFlare), "the stored value reaches the new record");

            Flare flare = NativeCameras.NewFlare();
            lensFlare.flare = flare;
            Assert.AreSame(flare, lensFlare.flare);
            Object.DestroyImmediate(flare);
            Assert.IsNull(lensFlare.flare, "a destroyed flare reads as none");
            lensFlare.flare = flare;
            Assert.IsNull(lensFlare.flare, "a destroyed flare is stored as none");
            Object.DestroyImmediate(source);
        }

        [Test]
        public void SkyboxMaterialsThatAreGoneReadAsNone()
        {
            const string sky = "Shader \"Tests/Sky\" { SubShader { Pass { } } }";
            GameObject holder = new GameObject("sky");
            Skybox skybox = holder.AddComponent<Skybox>();
            Projector projector = holder.AddComponent<Projector>();
            Assert.IsNull(skybox.material);
            Material material = new Material(sky);
            skybox.material = material;
            projector.material = material;
            Assert.AreSame(material, skybox.material);
            Assert.AreSame(material, projector.material);
            projector.material = null;
            Assert.IsNull(projector.material);
            projector.material = material;
            Object.DestroyImmediate(material.shader);
            Object.DestroyImmediate(material);
            Assert.IsNull(skybox.material, "the sky material is cleared by its destruction");
            Assert.IsNull(projector.material);
            skybox.material = material;
            Assert.IsNull(skybox.material, "a destroyed material is stored as none");
            Object.DestroyImmediate(holder);
        }
    }
}
