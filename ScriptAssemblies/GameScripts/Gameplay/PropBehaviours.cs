using OrbelEngine;

// A flag that a prop sets for the interface to show: the thrower's heat warning, a busy cursor.
public class StateIndicator : MonoBehaviour
{
    public bool on;
}

// Something the click picker can hover and select.
public class PickableItem : MonoBehaviour
{
    public bool selected;
}

// Removes its object when its lifetime has passed.
public class TimedDestroy : MonoBehaviour
{
    public const string DestroyMethod = "DestroyNow";

    public float lifetime;

    void Start()
    {
        Invoke(DestroyMethod, lifetime);
    }

    void DestroyNow()
    {
        Destroy(gameObject);
    }
}

// Moves along its forward axis at its speed until its lifetime has passed, then goes.
public class TimedMover : MonoBehaviour
{
    public float speed;
    public float lifetime;

    void Start()
    {
        Invoke(TimedDestroy.DestroyMethod, lifetime);
    }

    void Update()
    {
        transform.position += transform.forward * speed * Time.deltaTime;
    }

    void DestroyNow()
    {
        Destroy(gameObject);
    }
}

// Launches props from its muzzle with a short flash; every shot heats it, the heat cools by one a
// second and stays within 0 and its maximum, and the indicator shows while it is over the threshold.
public class RandomPropThrower : MonoBehaviour
{
    public const string FlashOffMethod = "FlashOff";

    public Transform muzzle;
    public Rigidbody projectilePrefab;
    public Transform effectPoint;
    public GameObject effectPrefab;
    public StateIndicator heatIndicator;
    public GameObject muzzleFlash;
    public float launchSpeed;
    public float heatThreshold;
    public float heatMaximum;
    public float heatPerShot;
    public float heat;

    void Update()
    {
        if (heatIndicator != null)
            heatIndicator.on = heat > heatThreshold;
        heat = Mathf.Clamp(heat - Time.deltaTime, 0f, heatMaximum);
    }

    public void Fire()
    {
        if (muzzleFlash != null)
            muzzleFlash.SetActive(true);
        Invoke(FlashOffMethod, 0.05f);
        heat += heatPerShot;
        if (projectilePrefab != null && muzzle != null)
        {
            GameObject shot = (GameObject)Instantiate(projectilePrefab.gameObject, muzzle.position, muzzle.rotation);
            Rigidbody body = shot.rigidbody;
            if (body != null)
            {
                body.velocity = muzzle.right * launchSpeed + Random.insideUnitSphere * 0.25f;
                body.angularVelocity = Random.insideUnitSphere * launchSpeed;
            }
        }
        if (effectPrefab != null && effectPoint != null)
            Instantiate(effectPrefab, effectPoint.position, effectPoint.rotation);
    }

    void FlashOff()
    {
        if (muzzleFlash != null)
            muzzleFlash.SetActive(false);
    }
}

// Follows the pointer just in front of the main camera while the mouse button is held.
public class MouseDragFollower : MonoBehaviour
{
    public StateIndicator dragIndicator;

    void Update()
    {
        bool held = Input.GetMouseButton(0);
        if (dragIndicator != null)
            dragIndicator.on = held;
        Camera camera = Camera.main;
        if (!held || camera == null)
            return;
        Vector3 mouse = Input.mousePosition;
        transform.position = camera.ScreenToWorldPoint(new Vector3(mouse.x, mouse.y, camera.nearClipPlane + 0.01f));
    }
}

// A cursor that hovers over pickable items under the pointer (growing and spinning on them) and
// selects the one clicked.
public class ClickPicker : MonoBehaviour
{
    public StateIndicator busyIndicator;
    public PickableItem selectedItem;
    public float hoverScale = 1.5f;
    public float spinRate = 1.0f;
    public Vector3 targetPoint;

    void Start()
    {
        targetPoint = Vector3.zero;
    }

    void Update()
    {
        Camera camera = Camera.main;
        if (camera == null)
            return;
        PickableItem hovered = null;
        RaycastHit hit;
        if (Physics.Raycast(camera.ScreenPointToRay(Input.mousePosition), out hit, 1000f))
        {
            hovered = hit.transform.root.GetComponent<PickableItem>();
            targetPoint = hovered != null ? hovered.transform.position : hit.point;
        }
        if (busyIndicator != null)
            busyIndicator.on = hovered != null;
        if (hovered == null)
            return;
        transform.localScale = new Vector3(hoverScale, hoverScale, hoverScale);
        transform.Rotate(Vector3.up, spinRate * Time.deltaTime, Space.World);
        transform.position = targetPoint;
        if (!Input.GetMouseButtonDown(0))
            return;
        if (selectedItem != null)
            selectedItem.selected = false;
        hovered.selected = true;
        selectedItem = hovered;
    }
}

// Gives its audio source a random pitch within its range at start.
public class RandomPitch : MonoBehaviour
{
    [System.Serializable]
    public class PitchRange
    {
        public float minimum;
        public float maximum;
    }

    public PitchRange pitchRange = new PitchRange();
    public AudioSource source;

    void Start()
    {
        if (source != null)
            source.pitch = Random.Range(pitchRange.minimum, pitchRange.maximum);
    }
}

// On Space, when its animation is not already playing, plays it and puts a prefab at its spawn
// point.
public class KeyAnimationTrigger : MonoBehaviour
{
    public GameObject prefab;
    public Transform spawnPoint;

    void Update()
    {
        Animation clip = animation;
        if (clip == null || clip.isPlaying || !Input.GetKeyDown(KeyCode.Space))
            return;
        clip.Play();
        if (prefab != null && spawnPoint != null)
            Instantiate(prefab, spawnPoint.position, spawnPoint.rotation);
    }
}

// A camera that sweeps back and forth between two points, easing towards the one it heads for and
// always looking at where it is on the way.
public class LookAtCamera : MonoBehaviour
{
    public Vector3 pointA = new Vector3(200f, 20f, 200f);
    public Vector3 pointB = new Vector3(100f, 20f, 100f);
    public Vector3 currentPoint;
    public Vector3 goalPoint;
    public float easeRate = 1f;

    void Start()
    {
        currentPoint = pointB;
    }

    void Update()
    {
        if (Vector3.Distance(currentPoint, pointB) < 1f)
            goalPoint = pointA;
        else if (Vector3.Distance(currentPoint, pointA) < 1f)
            goalPoint = pointB;
        currentPoint = Vector3.Lerp(currentPoint, goalPoint, Time.deltaTime * easeRate);
        transform.LookAt(currentPoint);
    }
}

// A character that walks a random heading (and falls) through its controller, picking a new
// heading whenever it is outside the square 50..250 on x or z.
public class CharacterWanderer : MonoBehaviour
{
    public const float SquareLow = 50f;
    public const float SquareHigh = 250f;

    [System.NonSerialized] public CharacterController controller;
    public float speed = 15f;
    public Vector3 moveVector;

    void Start()
    {
        controller = GetComponent<CharacterController>();
        PickHeading();
    }

    void Update()
    {
        Vector3 p = transform.position;
        if (p.x < SquareLow || p.x > SquareHigh || p.z < SquareLow || p.z > SquareHigh)
            PickHeading();
        if (controller != null)
            controller.Move(moveVector);
    }

    void PickHeading()
    {
        Vector3 local = new Vector3(Random.Range(-speed, speed), -10f, Random.Range(-speed, speed));
        moveVector = transform.TransformDirection(local) * Time.deltaTime;
    }
}
