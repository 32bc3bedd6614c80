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
            Assert.AreEqual(NativeTerrain.TreeInstanceColorOffset(), (int)Marshal.OffsetOf(typeof(TreeInstance), "m_Color"));
            Assert.AreEqual(NativeTerrain.TreeInstanceIndexOffset(), (int)Marshal.OffsetOf(typeof(TreeInstance), "m_Index"));
            TerrainData data = Data();
            Assert.AreEqual(0, data.treeInstances.Length);
            Assert.Throws<NullReferenceException>(() => data.treeInstances = null);

            // The records pass unchanged; a changed copy reaches the terrain only when assigned.
            data.treePrototypes = new[] { new TreePrototype() };
            TreeInstance tree = new TreeInstance();
            tree.position = new Vector3(0.25f, 0f, 0.75f);
            tree.widthScale = 2f;
            tree.heightScale = 3f;
            tree.color = new Color(1f, 0.5f, 0f, 1f);
            tree.lightmapColor = Color.white;
            data.treeInstances = new[] { tree };
            TreeInstance[] trees = data.treeInstances;
            Assert.AreEqual(1, trees.Length);
            Assert.AreEqual(new Vector3(0.25f, 0f, 0.75f), trees[0].position);
            Assert.AreEqual(2f, trees[0].widthScale);
            Assert.AreEqual(3f, trees[0].heightScale);
            Assert.AreEqual(tree.color, trees[0].color);
            Assert.AreEqual(0, trees[0].index);
            trees[0].widthScale = 5f;
            Assert.AreEqual(2f, data.treeInstances[0].widthScale);
            data.treeInstances = trees;
            Assert.AreEqual(5f, data.treeInstances[0].widthScale);
        }

        static void AssertColor(Color expected, Color actual)
        {
            Assert.AreEqual(expected.r, actual.r, 1e-7f, "r");
            Assert.AreEqual(expected.g, actual.g, 1e-7f, "g");
            Assert.AreEqual(expected.b, actual.b, 1e-7f, "b");
            Assert.AreEqual(expected.a, actual.a, 1e-7f, "a");
        }

        [Test]
        public void PrototypeRecordsStartWithTheirDefaultsAndConvertTheirValues()
        {
            DetailPrototype detail = new DetailPrototype();
            // The nearest floats to 67/255, 249/255, 42/255 and 205/255, 188/255, 26/255.
            AssertColor(new Color(0.2627451f, 0.9764706f, 0.16470589f, 1f), detail.healthyColor);
            AssertColor(new Color(0.8039216f, 0.7372549f, 0.10196079f, 1f), detail.dryColor);
            CollectionAssert.AreEqual(new[] { 1f, 2f, 1f, 2f, 0.1f, 0.1f },
                                      new[] { detail.minWidth, detail.maxWidth, detail.minHeight, detail.maxHeight, detail.noiseSpread, detail.bendFactor });
            Assert.AreEqual(2, detail.renderMode);
            Assert.IsFalse(detail.usePrototypeMesh);
            Assert.IsNull(detail.prototype);
            Assert.IsNull(detail.prototypeTexture);
            detail.usePrototypeMesh = true;
            Assert.AreEqual(1, detail.m_UsePrototypeMesh);
            detail.usePrototypeMesh = false;
            Assert.AreEqual(0, detail.m_UsePrototypeMesh);
            detail.m_UsePrototypeMesh = 7;
            Assert.IsTrue(detail.usePrototypeMesh);

            SplatPrototype splat = new SplatPrototype();
            Assert.AreEqual(new Vector2(15f, 15f), splat.tileSize);
            Assert.AreEqual(Vector2.zero, splat.tileOffset);
            Assert.IsNull(splat.texture);
            Assert.AreEqual(0f, new TreePrototype().bendFactor);
            Assert.IsNull(new TreePrototype().prefab);

            // Channels limited to [0, 1], the fraction of 255 cut off: 127.5 is stored as 127.
            TreeInstance tree = new TreeInstance();
            Assert.AreEqual(new Color(0f, 0f, 0f, 0f), tree.color);
            Assert.AreEqual(new Color(0f, 0f, 0f, 0f), tree.lightmapColor);
            tree.color = new Color(1.2f, -0.5f, 0.5f, 1f);
            Assert.AreEqual(1f, tree.color.r);
            Assert.AreEqual(0f, tree.color.g);
            Assert.AreEqual(127f / 255f, tree.color.b, 1e-7f);
            Assert.AreEqual(1f, tree.color.a);
        }

        [Test]
        public void PrototypeArraysAreCopiedIntoAndOutOfTheEngine()
        {
            TerrainData data = Data();
            Texture2D grass = new Texture2D(4, 4);
            Texture2D bump = new Texture2D(4, 4);
            m_Made.Add(grass);
            m_Made.Add(bump);
            SplatPrototype ground = new SplatPrototype();
            ground.texture = grass;
            ground.normalMap = bump;
            ground.tileSize = new Vector2(3f, 4f);
            ground.tileOffset = new Vector2(0.5f, 0.25f);
            data.splatPrototypes = new[] { ground, new SplatPrototype() };
            Assert.AreEqual(2, data.alphamapLayers);
            SplatPrototype[] splats = data.splatPrototypes;
            Assert.AreEqual(2, splats.Length);
            Assert.AreNotSame(ground, splats[0]);
            Assert.AreSame(grass, splats[0].texture);
            Assert.AreSame(bump, splats[0].normalMap);
            Assert.AreEqual(new Vector2(3f, 4f), splats[0].tileSize);
            Assert.AreEqual(new Vector2(0.5f, 0.25f), splats[0].tileOffset);
            Assert.IsNull(splats[1].texture);
            // A null element refuses the whole array; a null array sets none.
            Assert.Throws<NullReferenceException>(() => data.splatPrototypes = new[] { ground, null });
            Assert.AreEqual(2, data.alphamapLayers);
            data.splatPrototypes = null;
            Assert.AreEqual(0, data.splatPrototypes.Length);

            DetailPrototype tuft = new DetailPrototype();
            tuft.prototypeTexture = grass;
            tuft.healthyColor = new Color(0.1f, 0.2f, 0.3f, 0.4f);
            tuft.maxHeight = 5f;
            tuft.bendFactor = 0.75f;
            tuft.renderMode = 0;
            data.detailPrototypes = new[] { tuft };
            DetailPrototype[] details = data.detailPrototypes;
            Assert.AreEqual(1, details.Length);
            Assert.AreSame(grass, details[0].prototypeTexture);
            Assert.IsNull(details[0].prototype);
            Assert.AreEqual(new Color(0.1f, 0.2f, 0.3f, 0.4f), details[0].healthyColor);
            Assert.AreEqual(tuft.dryColor, details[0].dryColor);
            Assert.AreEqual(5f, details[0].maxHeight);
            Assert.AreEqual(0.75f, details[0].bendFactor);
            Assert.AreEqual(0, details[0].renderMode);
            Assert.Throws<NullReferenceException>(() => data.detailPrototypes = new DetailPrototype[] { null });
            Assert.AreEqual(1, data.detailPrototypes.Length);

            TreePrototype pine = new TreePrototype();
            pine.bendFactor = 0.5f;
            data.treePrototypes = new[] { pine };
            TreePrototype[] trees = data.treePrototypes;
            Assert.AreEqual(1, trees.Length);
            Assert.AreEqual(0.5f, trees[0].bendFactor);
            Assert.IsNull(trees[0].prefab);
            Assert.Throws<NullReferenceException>(() => data.treePrototypes = new TreePrototype[] { pine, null });
            Assert.AreEqual(1, data.treePrototypes.Length);
            data.RefreshPrototypes();
        }

        [Test]
        public void DetailLayersAreWrittenClampedAndReportedPerPatch()
        {
            TerrainData data = Data();
            // The samples a patch side are limited to 8 and more; the patch count is not recomputed.
            data.SetDetailResolution(1024, 4);
            Assert.AreEqual(256 * 8, data.detailResolution);
            Assert.AreEqual(8, data.detailResolutionPerPatch);
            data.SetDetailResolution(64, 16);
            Assert.AreEqual(64, data.detailWidth);
            Assert.AreEqual(16, data.detailResolutionPerPatch);
            data.detailPrototypes = new[] { new DetailPrototype(), new DetailPrototype() };

            data.SetDetailLayer(0, 0, 0, new int[,] { { 300, -5 }, { 7, 0 } });
            CollectionAssert.AreEqual(new int[,] { { 255, 0 }, { 7, 0 } }, data.GetDetailLayer(0, 0, 2, 2, 0));
            // Rows along z: [1, 0] is x 0 of z 1.
            Assert.AreEqual(7, data.GetDetailLayer(0, 1, 1, 1, 0)[0, 0]);
            CollectionAssert.AreEqual(new[] { 0 }, data.GetSupportedLayers(0, 0, 64, 64));
            // Layer 1 in the patch at (1, 1) only: a block of the first patch does not list it.
            data.SetDetailLayer(20, 20, 1, new int[,] { { 3 } });
            CollectionAssert.AreEqual(new[] { 0, 1 }, data.GetSupportedLayers(0, 0, 64, 64));
            CollectionAssert.AreEqual(new[] { 0 }, data.GetSupportedLayers(0, 0, 8, 8));
            CollectionAssert.AreEqual(new[] { 1 }, data.GetSupportedLayers(17, 17, 8, 8));
            // Clearing every value of a layer in a patch drops it there.
            data.SetDetailLayer(0, 0, 0, new int[2, 2]);
            CollectionAssert.AreEqual(new[] { 1 }, data.GetSupportedLayers(0, 0, 64, 64));
            // A block spanning patches reads and writes across their seam.
            int[,] across = new int[2, 2];
            across[1, 1] = 9;
            data.SetDetailLayer(15, 15, 0, across);
            Assert.AreEqual(9, data.GetDetailLayer(16, 16, 1, 1, 0)[0, 0]);
            data.ResetDirtyDetails();
        }

        [Test]
        public void DetailBlocksLayersAndResolutionsOutsideTheTerrainAreRefused()
        {
            TerrainData data = Data();
            data.SetDetailResolution(32, 8);
            data.detailPrototypes = new[] { new DetailPrototype() };
            int[,] block = { { 1, 1 }, { 1, 1 } };
            foreach (int[] args in new[] { new[] { 31, 0, 0 }, new[] { -1, 0, 0 }, new[] { 0, 31, 0 }, new[] { 0, 0, 1 }, new[] { 0, 0, -1 } })
            {
                int x = args[0], y = args[1], layer = args[2];
                Assert.Throws<ArgumentException>(() => data.SetDetailLayer(x, y, layer, block), "{0} {1} {2}", x, y, layer);
                Assert.Throws<ArgumentException>(() => data.GetDetailLayer(x, y, 2, 2, layer), "{0} {1} {2}", x, y, layer);
            }
            Assert.Throws<ArgumentException>(() => data.GetDetailLayer(0, 0, -2, 2, 0));
            Assert.Throws<ArgumentException>(() => data.GetSupportedLayers(30, 0, 4, 4));
            Assert.Throws<NullReferenceException>(() => data.SetDetailLayer(0, 0, 0, null));
            Assert.AreEqual(0, data.GetSupportedLayers(0, 0, 32, 32).Length);

            foreach (int[] args in new[] { new[] { 64, 0 }, new[] { -8, 8 }, new[] { 64, -1 }, new[] { 1 << 20, 1 } })
            {
                int resolution = args[0], perPatch = args[1];
                Assert.Throws<ArgumentException>(() => data.SetDetailResolution(resolution, perPatch), "{0} {1}", resolution, perPatch);
            }
            Assert.AreEqual(32, data.detailResolution);
            Assert.AreEqual(8, data.detailResolutionPerPatch);
        }

        [Test]
        public void AMadeTerrainObjectHasBothComponentsOnItsDataAndItsUsersAreRevalidated()
        {
            TerrainData data = Data();
            GameObject made = Terrain.CreateTerrainGameObject(data);
            m_Made.Add(made);
            Terrain terrain = (Terrain)made.GetComponent(typeof(Terrain));
            TerrainCollider collider = (TerrainCollider)made.GetComponent(typeof(TerrainCollider));
            Assert.AreSame(data, terrain.terrainData);
            Assert.AreSame(data, collider.terrainData);
            CollectionAssert.AreEqual(new[] { terrain }, Terrain.activeTerrains);
            Assert.IsTrue(data.HasUser(made));

            // The data lost its user: enabled again, the terrain is listed again, once.
            data.RemoveUser(made);
            Terrain.RevalidateActiveTerrains();
            Assert.IsTrue(data.HasUser(made));
            CollectionAssert.AreEqual(new[] { terrain }, Terrain.activeTerrains);

            // Without data a made terrain draws nothing; revalidating lets it go.
            GameObject empty = Terrain.CreateTerrainGameObject(null);
            m_Made.Add(empty);
            Terrain bare = (Terrain)empty.GetComponent(typeof(Terrain));
            Assert.IsNull(bare.terrainData);
            Terrain.RevalidateActiveTerrains();
            CollectionAssert.DoesNotContain(Terrain.activeTerrains, bare);
            CollectionAssert.Contains(Terrain.activeTerrains, terrain);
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
                // The block reads that make multi-dimensional arrays are registered as Internal_ calls.
                string listed = name == "Internal_GetHeights" || name == "Internal_GetAlphamaps" || name == "Internal_GetDetailLayer" ? name.Substring(9) : name;
                int at = Array.IndexOf(full, listed);
                Assert.Greater(at, last, name);
                last = at;
            }
            Assert.AreEqual(full.Length, registered.Count);
        }
    }
}
