using System.Collections.Generic;
using NUnit.Framework;
using OrbelEngine;
using Object = OrbelEngine.Object;

namespace OrbelEngine.Tests
{
    [TestFixture]
    public class TerrainColliderTests
    {
        static readonly Vector3 Down = new Vector3(0f, -1f, 0f);
        readonly List<Object> m_Made = new List<Object>();

        [TearDown]
        public void DestroyMade()
        {
            foreach (Object made in m_Made)
                if (made != null)
                    Object.DestroyImmediate(made);
            m_Made.Clear();
        }

        TerrainCollider Hill(Vector3 position, TerrainData data)
        {
            GameObject gameObject = new GameObject("Hill");
            gameObject.transform.position = position;
            m_Made.Add(gameObject);
            TerrainCollider collider = gameObject.AddComponent<TerrainCollider>();
            collider.terrainData = data;
            return collider;
        }

        [Test]
        public void ARayOnTheHillHitsItsSlopeAndGivesItsPlaceAcrossTheTerrain()
        {
            // 33 x 33 samples over 64 x 16 x 32, rising along x from 0 to 16.
            TerrainData data = NativeTerrain.MakeSlope(33, 64f, 16f, 32f);
            m_Made.Add(data);
            Vector3 origin = new Vector3(-10f, 2f, 5f);
            TerrainCollider hill = Hill(origin, data);
            Assert.AreSame(data, hill.terrainData);

            RaycastHit hit;
            Assert.IsTrue(Physics.Raycast(origin + new Vector3(16f, 100f, 24f), Down, out hit));
            Assert.AreSame(hill, hit.collider);
            // A quarter across the slope: 4 of its 16 units up.
            Assert.AreEqual(origin.y + 4f, hit.point.y, 1e-3f);
            Assert.AreEqual(0.25f, hit.textureCoord.x, 1e-4f);
            Assert.AreEqual(0.75f, hit.textureCoord.y, 1e-4f);
            Assert.IsTrue(hill.Raycast(new Ray(origin + new Vector3(48f, 100f, 8f), Down), out hit, 200f));
            Assert.AreEqual(0.75f, hit.textureCoord.x, 1e-4f);
            Assert.AreEqual(0.25f, hit.textureCoord.y, 1e-4f);

            // Without terrain data the collider has no shape.
            hill.terrainData = null;
            Assert.IsNull(hill.terrainData);
            Assert.IsFalse(Physics.Raycast(origin + new Vector3(16f, 100f, 24f), Down, out hit));
        }
    }
}
