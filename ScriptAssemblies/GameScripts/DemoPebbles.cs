using OrbelEngine;

// Sixteen grey pebbles ringed on the ground around the demo's sign: an echo scatter of the
// built-in sphere, merged into one mesh. They are laid from a fixed seed, so every run places them
// alike; the scripts' shared random numbers then go on from a value drawn before the seed was set.
public class DemoPebbles : MonoBehaviour
{
    public Material pebbleMaterial;

    const int kSeed = 16;
    const int kCount = 16;

    void Start()
    {
        GameObject pebble = GameObject.CreatePrimitive(PrimitiveType.Sphere);
        pebble.GetComponent<Renderer>().sharedMaterial = pebbleMaterial;
        pebble.SetActive(false);

        var scatter = gameObject.AddComponent<EchoScatterMesh>();
        // Built here under the fixed seed; left enabled, its own start would build a second ring.
        scatter.enabled = false;
        scatter.prefabA = pebble;
        scatter.count = kCount;
        // In the node's units (it is scaled down to pebble size): a ring 6 to 7.5 across the
        // node's scale, pebbles 1 to 1.6 times the sphere.
        scatter.innerRadius = 6.0f;
        scatter.radiusSpread = 1.5f;
        scatter.maxScale = 1.6f;

        int resume = Random.Range(0, int.MaxValue);
        Random.seed = kSeed;
        scatter.BuildScatter();
        Random.seed = resume;
        Object.Destroy(pebble);
    }
}
