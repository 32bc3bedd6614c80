using OrbelEngine;

// The demo's hill behind the track, a drawn terrain with its collider: at the first frame it casts
// a ray straight down onto itself, a quarter across and three quarters along, and tells where it
// hit, the texture coordinate there and the terrain's sampled height at the hit.
public class DemoHillRay : MonoBehaviour
{
    bool m_Told;

    void Update()
    {
        if (m_Told)
            return;
        m_Told = true;
        TerrainCollider hill = GetComponent<TerrainCollider>();
        Vector3 size = new Vector3(64f, 8f, 64f);
        Vector3 from = transform.position + new Vector3(0.25f * size.x, 50f, 0.75f * size.z);
        RaycastHit hit;
        Terrain terrain = GetComponent<Terrain>();
        if (hill != null && hill.terrainData != null && hill.Raycast(new Ray(from, Vector3.down), out hit, 100f))
            Debug.Log("DemoHillRay hit " + hit.collider.name + " at " + hit.point.ToString("F2") + ", texture coordinate " +
                      hit.textureCoord.ToString("F2") + ", sampled height " +
                      (terrain != null ? terrain.SampleHeight(hit.point).ToString("F2") : "none"));
        else
            Debug.Log("DemoHillRay missed the hill");
    }
}
