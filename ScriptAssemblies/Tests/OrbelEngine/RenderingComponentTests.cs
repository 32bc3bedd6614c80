using NUnit.Framework;
using OrbelEngine;

namespace OrbelEngine.Tests
{
    // Components of the camera module whose script properties store what they are given.
    public class RenderingComponentTests
    {
        [Test]
        public void WindZonesKeepTheirModeAndStrengths()
        {
            GameObject tree = new GameObject("wind");
            WindZone zone = tree.AddComponent<WindZone>();
            Assert.AreEqual(0, zone.mode);
            Assert.AreEqual(20.0f, zone.radius);
            Assert.AreEqual(0.5f, zone.windPulseMagnitude);
            zone.mode = 1;
            zone.radius = 7.5f;
            zone.windMain = 2.0f;
            zone.windTurbulence = 0.25f;
            zone.windPulseMagnitude = 0.0f;
            zone.windPulseFrequency = 3.0f;
            Assert.AreEqual(1, zone.mode);
            Assert.AreEqual(7.5f, zone.radius);
            Assert.AreEqual(2.0f, zone.windMain);
            Assert.AreEqual(0.25f, zone.windTurbulence);
            Assert.AreEqual(0.0f, zone.windPulseMagnitude);
            Assert.AreEqual(3.0f, zone.windPulseFrequency);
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
    }
}
