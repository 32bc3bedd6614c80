using System;
using System.Collections.Generic;
using System.Runtime.InteropServices;
using NUnit.Framework;
using OrbelEngine;
using Object = OrbelEngine.Object;

namespace OrbelEngine.Tests
{
    [TestFixture]
    public class TerrainScriptTests
    {
        readonly List<Object> m_Made = new List<Object>();

        [TearDown]
        public void DestroyMade()
        {
            foreach (Object made in m_Made)
                if (made != null)
                    Object.DestroyImmediate(made);
            m_Made.Clear();
        }

        TerrainData Data()
        {
            TerrainData data = new TerrainData();
            m_Made.Add(data);
            return data;
        }

        Terrain MakeTerrain(string name, TerrainData data)
        {
            GameObject gameObject = new GameObject(name);
            m_Made.Add(gameObject);
            Terrain terrain = (Terrain)gameObject.AddComponent(typeof(Terrain));
            terrain.terrainData = data;
            return terrain;
        }

        [Test]
        public void ANewTerrainDataHasTheDefaultHeightmapAndLayers()
        {
            TerrainData data = Data();
            Assert.AreEqual(33, data.heightmapWidth);
            Assert.AreEqual(33, data.heightmapHeight);
            Assert.AreEqual(33, data.heightmapResolution);
            Assert.AreEqual(new Vector3(32f, 1f, 32f), data.size);
            Assert.AreEqual(new Vector3(1f, 1f, 1f), data.heightmapScale);
            Assert.AreEqual(0, data.alphamapLayers);
            Assert.AreEqual(512, data.alphamapResolution);
            Assert.AreEqual(512, data.baseMapResolution);
            Assert.AreEqual(0, data.alphamapTextureCount);
            float[,] heights = data.GetHeights(0, 0, 33, 33);
            Assert.AreEqual(33, heights.GetLength(0));
            Assert.AreEqual(33, heights.GetLength(1));
            foreach (float h in heights)
                Assert.AreEqual(0f, h);
        }

        [Test]
        public void HeightBlocksOutsideTheHeightmapAreRefusedAndWriteNothing()
        {
            TerrainData data = Data();
            var e = Assert.Throws<ArgumentException>(() => data.GetHeights(1, 0, 33, 1));
            Assert.AreEqual("Trying to access out-of-bounds terrain height information.", e.Message);
            Assert.Throws<ArgumentException>(() => data.GetHeights(-1, 0, 2, 2));
            Assert.Throws<ArgumentException>(() => data.GetHeights(0, 0, -2, 2));

            // Rows along z: a float[2, 3] writes x 0 to 2 of z 0 and 1.
            float[,] block = { { 0.25f, 0.5f, 0.75f }, { 1f, 0.5f, 0f } };
            data.SetHeights(0, 0, block);
            Assert.AreEqual(0.75f, data.GetHeights(2, 0, 1, 1)[0, 0], 1e-4f);
            Assert.AreEqual(1f, data.GetHeights(0, 1, 1, 1)[0, 0], 1e-4f);
            Assert.AreEqual(32f * 0f + 0.75f, data.GetHeight(2, 0), 1e-3f);

            float[,] wide = new float[1, 4];
            wide[0, 0] = 1f;
            foreach (int x in new[] { 30, -1 })
            {
                Assert.Throws<ArgumentException>(() => data.SetHeights(x, 5, wide));
                Assert.Throws<ArgumentException>(() => data.SetHeightsDelayLOD(x, 5, wide));
            }
            Assert.Throws<NullReferenceException>(() => data.SetHeights(0, 0, null));
            Assert.AreEqual(0f, data.GetHeights(30, 5, 3, 1)[0, 0]);

            Assert.Throws<ArgumentException>(() => data.size = new Vector3(-1f, 1f, 1f));
            Assert.Throws<ArgumentException>(() => data.size = new Vector3(float.NaN, 1f, 1f));
            Assert.AreEqual(new Vector3(32f, 1f, 32f), data.size);
        }

        [Test]
        public void AlphaMapsOfAnotherLayerCountOrOutsideTheMapsAreRefused()
        {
            TerrainData data = Data();
            data.alphamapResolution = 16;
            NativeTerrain.AddLayers(data, 2);
            Assert.AreEqual(2, data.alphamapLayers);
            float[,,] before = data.GetAlphamaps(0, 0, 4, 4);
            Assert.Throws<Exception>(() => data.SetAlphamaps(0, 0, new float[4, 4, 3]));
            Assert.AreEqual(before, data.GetAlphamaps(0, 0, 4, 4));
            // Past the maps' edge: the checked siblings' refusals, nothing read or written.
            Assert.Throws<ArgumentException>(() => data.GetAlphamaps(14, 0, 4, 4));
            Assert.Throws<ArgumentException>(() => data.GetAlphamaps(-1, 0, 4, 4));
            Assert.Throws<ArgumentException>(() => data.SetAlphamaps(14, 0, new float[4, 4, 2]));
            Assert.Throws<ArgumentException>(() => data.GetAlphamapTexture(1));
            Assert.Throws<ArgumentException>(() => data.GetAlphamapTexture(-1));
            Assert.IsNotNull(data.GetAlphamapTexture(0));

            float[,,] map = new float[1, 1, 2];
            map[0, 0, 1] = 1f;
            data.SetAlphamaps(3, 2, map);
            float[,,] read = data.GetAlphamaps(3, 2, 1, 1);
            Assert.AreEqual(0f, read[0, 0, 0], 0.01f);
            Assert.AreEqual(1f, read[0, 0, 1], 0.01f);

            NativeTerrain.AddLayers(data, 5);
            Assert.AreEqual(2, data.alphamapTextureArray.Length);

            // Detail prototypes are only removed in the editor.
            List<string> errors = new List<string>();
            Application.RegisterLogCallback((condition, stack, type) => { if (type == LogType.Error) errors.Add(condition); });
            data.RemoveDetailPrototype(0);
            Application.RegisterLogCallback(null);
            CollectionAssert.AreEqual(new[] { "only implemented in editor" }, errors);
            data.wavingGrassStrength = 0.25f;
            Assert.AreEqual(0.25f, data.wavingGrassStrength);
        }

        [Test]
        public void TheTreeRecordIsLaidOutAsTheEngines()
        {
            Assert.AreEqual(NativeTerrain.TreeInstanceSize(), Marshal.SizeOf(typeof(TreeInstance)));
            Assert.AreEqual(NativeTerrain.TreeInstanceColorOffset(), (int)Marshal.OffsetOf(typeof(TreeInstance), "color"));
            Assert.AreEqual(NativeTerrain.TreeInstanceIndexOffset(), (int)Marshal.OffsetOf(typeof(TreeInstance), "prototypeIndex"));
            TerrainData data = Data();
            Assert.AreEqual(0, data.treeInstances.Length);
            Assert.Throws<NullReferenceException>(() => data.treeInstances = null);
        }

        [Test]
        public void SettingsLiveInTheComponentAndAreWrittenToTheEngineAgain()
        {
            Terrain terrain = MakeTerrain("Hill", Data());
            // The field keeps 1.5; the engine keeps it within [0, 1].
            terrain.detailObjectDensity = 1.5f;
            Assert.AreEqual(1f, NativeTerrain.NativeDetailDensity(terrain));
            Assert.AreEqual(1.5f, terrain.detailObjectDensity);
            Assert.AreEqual(1f, NativeTerrain.NativeDetailDensity(terrain));

            terrain.lightmapIndex = 2;
            terrain.SendMessage("ShiftLightmapIndex", 3);
            Assert.AreEqual(5, terrain.lightmapIndex);
            Assert.AreEqual(5, NativeTerrain.NativeLightmapIndex(terrain));
            Assert.AreEqual(1024, terrain.lightmapSize);
            terrain.lightmapSize = 12;
            Assert.AreEqual(12, terrain.lightmapSize);
            Assert.AreEqual(0f, terrain.SampleHeight(new Vector3(1f, 50f, 1f)));
        }

        [Test]
        public void ActiveTerrainsFollowTheEnabledTerrainsInEnablingOrder()
        {
            Assert.AreEqual(0, Terrain.activeTerrains.Length);
            Assert.IsNull(Terrain.activeTerrain);
            TerrainData data = Data();
            Terrain a = MakeTerrain("A", data);
            Terrain b = MakeTerrain("B", data);
            Assert.AreSame(b, Terrain.activeTerrain);
            CollectionAssert.AreEqual(new[] { a, b }, Terrain.activeTerrains);
            b.enabled = false;
            Assert.IsNull(Terrain.activeTerrain);
            CollectionAssert.AreEqual(new[] { a }, Terrain.activeTerrains);
            b.enabled = true;
            // Neighbours: all four cleared by nulls.
            a.SetNeighbors(b, null, b, null);
            a.SetNeighbors(null, null, null, null);
            Object.DestroyImmediate(b.gameObject);
            CollectionAssert.AreEqual(new[] { a }, Terrain.activeTerrains);
            Assert.AreEqual(Vector3.zero, a.GetPosition());
        }

        [Test]
        public void CallsAreRegisteredInTheirOrder()
        {
            Assert.AreEqual("MakeSureObjectIsAlive Construct Cleanup Internal_OnEnable Internal_OnDisable GetEditorRenderFlags SetEditorRenderFlags "
                                + "Internal_GetTerrainData Internal_SetTerrainData Internal_GetTreeDistance Internal_SetTreeDistance "
                                + "Internal_GetTreeBillboardDistance Internal_SetTreeBillboardDistance Internal_GetTreeCrossFadeLength "
                                + "Internal_SetTreeCrossFadeLength Internal_GetTreeMaximumFullLODCount Internal_SetTreeMaximumFullLODCount "
                                + "Internal_GetDetailObjectDistance Internal_SetDetailObjectDistance Internal_GetDetailObjectDensity "
                                + "Internal_SetDetailObjectDensity Internal_GetHeightmapPixelError Internal_SetHeightmapPixelError "
                                + "Internal_GetHeightmapMaximumLOD Internal_SetHeightmapMaximumLOD Internal_GetBasemapDistance "
                                + "Internal_SetBasemapDistance Internal_GetLightmapIndex Internal_SetLightmapIndex Internal_GetLightmapSize "
                                + "Internal_SetLightmapSize Internal_GetCastShadows Internal_SetCastShadows Internal_GetMaterialTemplate "
                                + "Internal_SetMaterialTemplate Internal_GetDrawTreesAndFoliage Internal_SetDrawTreesAndFoliage "
                                + "Internal_GetCollectDetailPatches Internal_SetCollectDetailPatches INTERNAL_CALL_Internal_SampleHeight "
                                + "Internal_ApplyDelayedHeightmapModification INTERNAL_CALL_Internal_AddTreeInstance Internal_SetNeighbors "
                                + "Internal_GetPosition Internal_Flush INTERNAL_CALL_Internal_RemoveTrees Internal_OnTerrainChanged "
                                + "get_activeTerrain get_activeTerrains",
                            NativeTerrain.RegisteredCalls("OrbelEngine.Terrain"));
            Assert.AreEqual("get_data set_data", NativeTerrain.RegisteredCalls("OrbelEngine.TerrainData".Replace("TerrainData", "Tree")));
            // The terrain data's calls come in the order of the full list, whichever of them are there.
            string[] full = ("Internal_Create HasUser AddUser RemoveUser get_physicMaterial set_physicMaterial get_heightmapWidth "
                             + "get_heightmapHeight get_heightmapResolution set_heightmapResolution get_heightmapScale INTERNAL_get_size "
                             + "INTERNAL_set_size GetHeight GetInterpolatedHeight GetHeights Internal_SetHeights Internal_SetHeightsDelayLOD "
                             + "GetSteepness GetInterpolatedNormal GetAdjustedSize get_wavingGrassStrength set_wavingGrassStrength "
                             + "get_wavingGrassAmount set_wavingGrassAmount get_wavingGrassSpeed set_wavingGrassSpeed "
                             + "INTERNAL_get_wavingGrassTint INTERNAL_set_wavingGrassTint get_detailWidth get_detailHeight "
                             + "SetDetailResolution get_detailResolution get_detailResolutionPerPatch ResetDirtyDetails RefreshPrototypes "
                             + "get_detailPrototypes set_detailPrototypes GetSupportedLayers GetDetailLayer Internal_SetDetailLayer "
                             + "get_treeInstances set_treeInstances get_treePrototypes set_treePrototypes RemoveTreePrototype "
                             + "RecalculateTreePositions RemoveDetailPrototype get_alphamapLayers GetAlphamaps get_alphamapResolution "
                             + "set_alphamapResolution get_alphamapWidth get_alphamapHeight get_baseMapResolution set_baseMapResolution "
                             + "Internal_SetAlphamaps RecalculateBasemapIfDirty SetBasemapDirty GetAlphamapTexture "
                             + "get_alphamapTextureCount get_splatPrototypes set_splatPrototypes HasTreeInstances AddTree "
                             + "INTERNAL_CALL_RemoveTrees").Split(' ');
            List<string> registered = new List<string>(NativeTerrain.RegisteredCalls("OrbelEngine.TerrainData").Split(' '));
            int last = -1;
            foreach (string name in registered)
            {
                // The two block reads are registered as Internal_GetHeights and Internal_GetAlphamaps.
                string listed = name == "Internal_GetHeights" ? "GetHeights" : name == "Internal_GetAlphamaps" ? "GetAlphamaps" : name;
                int at = Array.IndexOf(full, listed);
                Assert.Greater(at, last, name);
                last = at;
            }
            Assert.GreaterOrEqual(registered.Count, 40);
        }
    }
}
