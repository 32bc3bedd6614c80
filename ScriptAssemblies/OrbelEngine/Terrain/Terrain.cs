using System;
using System.Collections.Generic;

namespace OrbelEngine
{
    // The component that draws a terrain. Its settings live here and are serialized with the
    // scene; the engine's terrain object is made on first use and given every setting.
    public sealed partial class Terrain : MonoBehaviour
    {
        [SerializeField] TerrainData m_TerrainData;
        [SerializeField] Material m_MaterialTemplate;
        [SerializeField] float m_TreeDistance;
        [SerializeField] float m_TreeBillboardDistance;
        [SerializeField] float m_TreeCrossFadeLength;
        [SerializeField] int m_TreeMaximumFullLODCount;
        [SerializeField] float m_DetailObjectDistance;
        [SerializeField] float m_DetailObjectDensity;
        [SerializeField] float m_HeightmapPixelError;
        [SerializeField] float m_SplatMapDistance;
        [SerializeField] int m_HeightmapMaximumLOD;
        [SerializeField] bool m_CastShadows;
        [SerializeField] int m_LightmapIndex;
        [SerializeField] int m_LightmapSize;
        [SerializeField] bool m_DrawTreesAndFoliage;
        [SerializeField] bool m_CollectDetailPatches;
        [NonSerialized] IntPtr m_TerrainInstance;

        public Terrain()
        {
            m_TreeDistance = 5000f;
            m_TreeBillboardDistance = 50f;
            m_TreeCrossFadeLength = 5f;
            m_TreeMaximumFullLODCount = 50;
            m_DetailObjectDistance = 80f;
            m_DetailObjectDensity = 1f;
            m_HeightmapPixelError = 5f;
            m_SplatMapDistance = 1000f;
            m_HeightmapMaximumLOD = 0;
            m_CastShadows = true;
            m_LightmapIndex = -1;
            m_LightmapSize = 1024;
            m_DrawTreesAndFoliage = true;
            m_CollectDetailPatches = true;
        }

        // The engine's terrain object, made and given every setting on first use.
        IntPtr InstanceObject
        {
            get
            {
                MakeSureObjectIsAlive(this);
                if (m_TerrainInstance == IntPtr.Zero)
                {
                    m_TerrainInstance = Construct(this);
                    Internal_SetTerrainData(m_TerrainInstance, m_TerrainData);
                    Internal_SetTreeDistance(m_TerrainInstance, m_TreeDistance);
                    Internal_SetTreeBillboardDistance(m_TerrainInstance, m_TreeBillboardDistance);
                    Internal_SetTreeCrossFadeLength(m_TerrainInstance, m_TreeCrossFadeLength);
                    Internal_SetTreeMaximumFullLODCount(m_TerrainInstance, m_TreeMaximumFullLODCount);
                    Internal_SetDetailObjectDistance(m_TerrainInstance, m_DetailObjectDistance);
                    Internal_SetDetailObjectDensity(m_TerrainInstance, m_DetailObjectDensity);
                    Internal_SetHeightmapPixelError(m_TerrainInstance, m_HeightmapPixelError);
                    Internal_SetBasemapDistance(m_TerrainInstance, m_SplatMapDistance);
                    Internal_SetHeightmapMaximumLOD(m_TerrainInstance, m_HeightmapMaximumLOD);
                    Internal_SetCastShadows(m_TerrainInstance, m_CastShadows);
                    Internal_SetLightmapIndex(m_TerrainInstance, m_LightmapIndex);
                    Internal_SetLightmapSize(m_TerrainInstance, m_LightmapSize);
                    Internal_SetDrawTreesAndFoliage(m_TerrainInstance, m_DrawTreesAndFoliage);
                    Internal_SetCollectDetailPatches(m_TerrainInstance, m_CollectDetailPatches);
                    Internal_SetMaterialTemplate(m_TerrainInstance, m_MaterialTemplate);
                }
                return m_TerrainInstance;
            }
            set { m_TerrainInstance = value; }
        }

        // Each getter writes the field to the engine again when the engine holds another value.
        public TerrainData terrainData
        {
            get { if (Internal_GetTerrainData(InstanceObject) != m_TerrainData) Internal_SetTerrainData(InstanceObject, m_TerrainData); return m_TerrainData; }
            set { m_TerrainData = value; Internal_SetTerrainData(InstanceObject, value); }
        }

        public float treeDistance
        {
            get { if (Internal_GetTreeDistance(InstanceObject) != m_TreeDistance) Internal_SetTreeDistance(InstanceObject, m_TreeDistance); return m_TreeDistance; }
            set { m_TreeDistance = value; Internal_SetTreeDistance(InstanceObject, value); }
        }

        public float treeBillboardDistance
        {
            get { if (Internal_GetTreeBillboardDistance(InstanceObject) != m_TreeBillboardDistance) Internal_SetTreeBillboardDistance(InstanceObject, m_TreeBillboardDistance); return m_TreeBillboardDistance; }
            set { m_TreeBillboardDistance = value; Internal_SetTreeBillboardDistance(InstanceObject, value); }
        }

        public float treeCrossFadeLength
        {
            get { if (Internal_GetTreeCrossFadeLength(InstanceObject) != m_TreeCrossFadeLength) Internal_SetTreeCrossFadeLength(InstanceObject, m_TreeCrossFadeLength); return m_TreeCrossFadeLength; }
            set { m_TreeCrossFadeLength = value; Internal_SetTreeCrossFadeLength(InstanceObject, value); }
        }

        public int treeMaximumFullLODCount
        {
            get { if (Internal_GetTreeMaximumFullLODCount(InstanceObject) != m_TreeMaximumFullLODCount) Internal_SetTreeMaximumFullLODCount(InstanceObject, m_TreeMaximumFullLODCount); return m_TreeMaximumFullLODCount; }
            set { m_TreeMaximumFullLODCount = value; Internal_SetTreeMaximumFullLODCount(InstanceObject, value); }
        }

        public float detailObjectDistance
        {
            get { if (Internal_GetDetailObjectDistance(InstanceObject) != m_DetailObjectDistance) Internal_SetDetailObjectDistance(InstanceObject, m_DetailObjectDistance); return m_DetailObjectDistance; }
            set { m_DetailObjectDistance = value; Internal_SetDetailObjectDistance(InstanceObject, value); }
        }

        public float detailObjectDensity
        {
            get { if (Internal_GetDetailObjectDensity(InstanceObject) != m_DetailObjectDensity) Internal_SetDetailObjectDensity(InstanceObject, m_DetailObjectDensity); return m_DetailObjectDensity; }
            set { m_DetailObjectDensity = value; Internal_SetDetailObjectDensity(InstanceObject, value); }
        }

        public float heightmapPixelError
        {
            get { if (Internal_GetHeightmapPixelError(InstanceObject) != m_HeightmapPixelError) Internal_SetHeightmapPixelError(InstanceObject, m_HeightmapPixelError); return m_HeightmapPixelError; }
            set { m_HeightmapPixelError = value; Internal_SetHeightmapPixelError(InstanceObject, value); }
        }

        public int heightmapMaximumLOD
        {
            get { if (Internal_GetHeightmapMaximumLOD(InstanceObject) != m_HeightmapMaximumLOD) Internal_SetHeightmapMaximumLOD(InstanceObject, m_HeightmapMaximumLOD); return m_HeightmapMaximumLOD; }
            set { m_HeightmapMaximumLOD = value; Internal_SetHeightmapMaximumLOD(InstanceObject, value); }
        }

        public float basemapDistance
        {
            get { if (Internal_GetBasemapDistance(InstanceObject) != m_SplatMapDistance) Internal_SetBasemapDistance(InstanceObject, m_SplatMapDistance); return m_SplatMapDistance; }
            set { m_SplatMapDistance = value; Internal_SetBasemapDistance(InstanceObject, value); }
        }

        // The base-map distance under its older name.
        public float splatmapDistance
        {
            get { return basemapDistance; }
            set { basemapDistance = value; }
        }

        public int lightmapIndex
        {
            get { if (Internal_GetLightmapIndex(InstanceObject) != m_LightmapIndex) Internal_SetLightmapIndex(InstanceObject, m_LightmapIndex); return m_LightmapIndex; }
            set { m_LightmapIndex = value; Internal_SetLightmapIndex(InstanceObject, value); }
        }

        public int lightmapSize
        {
            get { if (Internal_GetLightmapSize(InstanceObject) != m_LightmapSize) Internal_SetLightmapSize(InstanceObject, m_LightmapSize); return m_LightmapSize; }
            set { m_LightmapSize = value; Internal_SetLightmapSize(InstanceObject, value); }
        }

        public bool castShadows
        {
            get { if (Internal_GetCastShadows(InstanceObject) != m_CastShadows) Internal_SetCastShadows(InstanceObject, m_CastShadows); return m_CastShadows; }
            set { m_CastShadows = value; Internal_SetCastShadows(InstanceObject, value); }
        }

        public Material materialTemplate
        {
            get { if (Internal_GetMaterialTemplate(InstanceObject) != m_MaterialTemplate) Internal_SetMaterialTemplate(InstanceObject, m_MaterialTemplate); return m_MaterialTemplate; }
            set { m_MaterialTemplate = value; Internal_SetMaterialTemplate(InstanceObject, value); }
        }

        public bool drawTreesAndFoliage
        {
            get { if (Internal_GetDrawTreesAndFoliage(InstanceObject) != m_DrawTreesAndFoliage) Internal_SetDrawTreesAndFoliage(InstanceObject, m_DrawTreesAndFoliage); return m_DrawTreesAndFoliage; }
            set { m_DrawTreesAndFoliage = value; Internal_SetDrawTreesAndFoliage(InstanceObject, value); }
        }

        public bool collectDetailPatches
        {
            get { if (Internal_GetCollectDetailPatches(InstanceObject) != m_CollectDetailPatches) Internal_SetCollectDetailPatches(InstanceObject, m_CollectDetailPatches); return m_CollectDetailPatches; }
            set { m_CollectDetailPatches = value; Internal_SetCollectDetailPatches(InstanceObject, value); }
        }

        public int editorRenderFlags
        {
            get { return GetEditorRenderFlags(InstanceObject); }
            set { SetEditorRenderFlags(InstanceObject, value); }
        }

        void OnEnable()
        {
            Internal_OnEnable(InstanceObject);
        }

        void OnDisable()
        {
            Internal_OnDisable(InstanceObject);
        }

        void OnDestroy()
        {
            OnDisable();
            Cleanup(m_TerrainInstance);
            m_TerrainInstance = IntPtr.Zero;
        }

        void SetLightmapIndex(int index)
        {
            lightmapIndex = index;
        }

        void ShiftLightmapIndex(int offset)
        {
            lightmapIndex = lightmapIndex + offset;
        }

        void OnTerrainChanged(TerrainChangedFlags flags)
        {
            Internal_OnTerrainChanged(InstanceObject, (int)flags);
        }

        // The height of the ground below the point, from the terrain's own height.
        public float SampleHeight(Vector3 worldPosition)
        {
            return INTERNAL_CALL_Internal_SampleHeight(this, InstanceObject, ref worldPosition);
        }

        public void ApplyDelayedHeightmapModification()
        {
            Internal_ApplyDelayedHeightmapModification(InstanceObject);
        }

        public void AddTreeInstance(TreeInstance instance)
        {
            INTERNAL_CALL_Internal_AddTreeInstance(this, InstanceObject, ref instance);
        }

        public void SetNeighbors(Terrain left, Terrain top, Terrain right, Terrain bottom)
        {
            IntPtr self = InstanceObject;
            IntPtr l = left != null ? left.InstanceObject : IntPtr.Zero;
            IntPtr t = top != null ? top.InstanceObject : IntPtr.Zero;
            IntPtr r = right != null ? right.InstanceObject : IntPtr.Zero;
            IntPtr b = bottom != null ? bottom.InstanceObject : IntPtr.Zero;
            Internal_SetNeighbors(self, l, t, r, b);
        }

        public Vector3 GetPosition()
        {
            Vector3 position;
            Internal_GetPosition(InstanceObject, out position);
            return position;
        }

        public void Flush()
        {
            Internal_Flush(InstanceObject);
        }

        internal void RemoveTrees(Vector2 position, float radius, int prototypeIndex)
        {
            INTERNAL_CALL_Internal_RemoveTrees(this, InstanceObject, ref position, radius, prototypeIndex);
        }

        // A game object with a terrain and its collider, both on the data, marked static.
        public static GameObject CreateTerrainGameObject(TerrainData assignTerrain)
        {
            GameObject gameObject = new GameObject("Terrain", typeof(Terrain), typeof(TerrainCollider));
            gameObject.isStatic = true;
            Terrain terrain = gameObject.GetComponent(typeof(Terrain)) as Terrain;
            TerrainCollider collider = gameObject.GetComponent(typeof(TerrainCollider)) as TerrainCollider;
            collider.terrainData = assignTerrain;
            terrain.terrainData = assignTerrain;
            terrain.OnEnable();
            return gameObject;
        }

        // Enables again every enabled terrain whose data no longer lists it, and disables those
        // without data.
        public static void RevalidateActiveTerrains()
        {
            List<Terrain> terrains = new List<Terrain>(activeTerrains);
            foreach (Terrain terrain in terrains)
            {
                if (terrain.terrainData == null)
                    terrain.OnDisable();
                else if (!terrain.terrainData.HasUser(terrain.gameObject))
                {
                    terrain.OnDisable();
                    terrain.OnEnable();
                }
            }
        }
    }

    // What changed in terrain data, as "OnTerrainChanged" tells its users.
    [Flags]
    public enum TerrainChangedFlags
    {
        NoChange = 0,
        Heightmap = 1,
        TreeInstances = 2,
        DelayedHeightmapUpdate = 4,
        FlushEverythingImmediately = 8,
        RemoveDirtyDetailsImmediately = 16,
        WillBeDestroyed = 256,
    }

    // Puts the current wind into a tree's renderer before it is drawn.
    public sealed partial class Tree : Component
    {
        public Tree()
        {
        }
    }
}
