using System;
using System.Collections;
using System.Collections.Generic;

namespace OrbelEngine
{
    // Combines the static meshes under a root into shared batch meshes: each batched object keeps
    // its filter and renderer, the filter shares the batch's mesh and the renderer draws only its
    // own sub-meshes of it, in the root's space.
    public partial class StaticBatchingUtility
    {
        public StaticBatchingUtility()
        {
        }

        // Every game object at or under the root (every one in the scene for null).
        public static void Combine(GameObject staticBatchRoot)
        {
            StaticBatchCombiner.CombineHierarchy(staticBatchRoot);
        }

        // The given objects; the array is left sorted by first material, then lightmap.
        public static void Combine(GameObject[] gameObjects, GameObject staticBatchRoot)
        {
            StaticBatchCombiner.CombineGameObjects(gameObjects, staticBatchRoot);
        }
    }

    // The records the engine combines batches from.
    internal partial class MeshSubsetCombineUtility
    {
        // One mesh object of a batch.
        public struct MeshInstance
        {
            public int meshInstanceID;
            public Matrix4x4 transform;          // the root's world-to-local times the object's local-to-world
            public Vector4 lightmapTilingOffset;
        }

        // One drawn sub-mesh of a batch.
        public struct SubMeshInstance
        {
            public int meshInstanceID;
            public int vertexOffset;             // the batch's vertices before this object's mesh
            public int gameObjectInstanceID;
            public int subMeshIndex;
            public Matrix4x4 transform;
        }
    }

    // Decides which objects go into which batch, in which order, with which sub-meshes.
    internal class StaticBatchCombiner
    {
        // Every batch stays addressable by 16-bit indices.
        const int kMaxVerticesInBatch = 64000;
        const string kCombinedMeshPrefix = "Combined Mesh";

        public static void CombineHierarchy(GameObject root)
        {
            Object[] all = Object.FindObjectsOfType(typeof(GameObject));
            var kept = new List<GameObject>();
            Transform rootTransform = root != null ? root.transform : null;
            foreach (Object candidate in all)
            {
                GameObject gameObject = candidate as GameObject;
                if (gameObject == null)
                    continue;
                if (rootTransform == null || gameObject.transform.IsChildOf(rootTransform))
                    kept.Add(gameObject);
            }
            CombineGameObjects(kept.ToArray(), root);
        }

        public static void CombineGameObjects(GameObject[] gameObjects, GameObject root)
        {
            Array.Sort(gameObjects, new BatchOrderComparer());

            Transform rootTransform = null;
            Matrix4x4 rootMatrix = Matrix4x4.identity;
            if (root != null)
            {
                rootTransform = root.transform;
                rootMatrix = rootTransform.worldToLocalMatrix;
            }

            int batchIndex = 0;
            int batchVertexCount = 0;
            var meshes = new List<MeshSubsetCombineUtility.MeshInstance>();
            var subMeshes = new List<MeshSubsetCombineUtility.SubMeshInstance>();
            var subMeshObjects = new List<GameObject>();
            foreach (GameObject gameObject in gameObjects)
            {
                // A null element raises here, as any use of a null object does.
                MeshFilter filter = gameObject.GetComponent(typeof(MeshFilter)) as MeshFilter;
                if (filter == null)
                    continue;
                Mesh mesh = filter.sharedMesh;
                if (mesh == null || !mesh.canAccess)
                    continue;
                Renderer renderer = filter.renderer;
                if (renderer == null || !renderer.enabled || renderer.staticBatchIndex != 0)
                    continue;

                int vertexCount = mesh.vertexCount;
                if (batchVertexCount + vertexCount > kMaxVerticesInBatch)
                {
                    FlushBatch(meshes, subMeshes, subMeshObjects, rootTransform, batchIndex);
                    batchIndex++;
                    meshes.Clear();
                    subMeshes.Clear();
                    subMeshObjects.Clear();
                    batchVertexCount = 0;
                }

                MeshSubsetCombineUtility.MeshInstance instance;
                instance.meshInstanceID = mesh.GetInstanceID();
                instance.transform = rootMatrix * filter.transform.localToWorldMatrix;
                instance.lightmapTilingOffset = renderer.lightmapTilingOffset;
                meshes.Add(instance);

                Material[] materials = renderer.sharedMaterials;
                int subMeshCount = mesh.subMeshCount;
                if (materials.Length > subMeshCount)
                {
                    Debug.LogWarning("Mesh has more materials (" + materials.Length + ") than subsets (" + subMeshCount + ")");
                    Material[] kept = new Material[subMeshCount];
                    Array.Copy(materials, kept, subMeshCount);
                    renderer.sharedMaterials = kept;
                    materials = kept;
                }
                int drawn = Math.Min(materials.Length, subMeshCount);
                for (int i = 0; i < drawn; i++)
                {
                    MeshSubsetCombineUtility.SubMeshInstance subMesh;
                    subMesh.meshInstanceID = filter.sharedMesh.GetInstanceID();
                    subMesh.vertexOffset = batchVertexCount;
                    subMesh.gameObjectInstanceID = gameObject.GetInstanceID();
                    subMesh.subMeshIndex = i;
                    subMesh.transform = instance.transform;
                    subMeshes.Add(subMesh);
                    subMeshObjects.Add(gameObject);
                }
                batchVertexCount += vertexCount;
            }
            FlushBatch(meshes, subMeshes, subMeshObjects, rootTransform, batchIndex);
        }

        // A batch of one object is left as it was: there is nothing to share.
        static void FlushBatch(List<MeshSubsetCombineUtility.MeshInstance> meshes, List<MeshSubsetCombineUtility.SubMeshInstance> subMeshes,
                               List<GameObject> subMeshObjects, Transform rootTransform, int batchIndex)
        {
            if (meshes.Count < 2)
                return;
            MeshSubsetCombineUtility.MeshInstance[] meshArray = meshes.ToArray();
            MeshSubsetCombineUtility.SubMeshInstance[] subMeshArray = subMeshes.ToArray();

            string name = kCombinedMeshPrefix + " (root: " + (rootTransform != null ? rootTransform.name : "scene") + ")";
            if (batchIndex > 0)
                name = name + " " + (batchIndex + 1);
            Mesh combined = StaticBatchingUtility.InternalCombineVertices(meshArray, name);
            StaticBatchingUtility.InternalCombineIndices(subMeshArray, combined);

            for (int i = 0; i < subMeshArray.Length; i++)
            {
                GameObject gameObject = subMeshObjects[i];
                MeshFilter filter = (MeshFilter)gameObject.GetComponent(typeof(MeshFilter));
                filter.sharedMesh = combined;
                Renderer renderer = gameObject.renderer;
                renderer.SetSubsetIndex(subMeshArray[i].subMeshIndex, i);
                renderer.staticBatchRootTransform = rootTransform;
                // Registers the renderer with the scene again, with its new bounds.
                renderer.enabled = false;
                renderer.enabled = true;
            }
        }
    }

    // Orders objects by their first material and then their lightmap, so that objects that can
    // share a batch lie next to each other.
    internal class BatchOrderComparer : IComparer
    {
        public int Compare(object a, object b)
        {
            if (ReferenceEquals(a, b))
                return 0;
            Renderer first = GetRenderer(a as GameObject);
            Renderer second = GetRenderer(b as GameObject);
            int order = GetMaterialInstanceID(first).CompareTo(GetMaterialInstanceID(second));
            if (order == 0)
                order = GetLightmapIndex(first).CompareTo(GetLightmapIndex(second));
            return order;
        }

        static Renderer GetRenderer(GameObject gameObject)
        {
            if (gameObject == null)
                return null;
            MeshFilter filter = gameObject.GetComponent(typeof(MeshFilter)) as MeshFilter;
            if (filter == null)
                return null;
            return filter.renderer;
        }

        static int GetMaterialInstanceID(Renderer renderer)
        {
            if (renderer == null)
                return 0;
            Material material = renderer.sharedMaterial;
            return material != null ? material.GetInstanceID() : 0;
        }

        static int GetLightmapIndex(Renderer renderer)
        {
            return renderer != null ? renderer.lightmapIndex : -1;
        }
    }
}
