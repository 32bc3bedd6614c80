using OrbelEngine;

// Emission on a particle system of the same object only while an observer is nearer than
// emitDistance.
public class EmissionByDistance : MonoBehaviour
{
    public Component observer;
    Transform ownTransform;
    Transform observerTransform;
    ParticleSystem particles;
    public float emitDistance = 32.0f;

    void Start()
    {
        InitEmission();
    }

    void Update()
    {
        UpdateEmission();
    }

    public void InitEmission()
    {
        if (observer == null)
            return;
        particles = GetComponent<ParticleSystem>();
        ownTransform = transform;
        observerTransform = observer.transform;
        UpdateEmission();
    }

    // A distance equal to the limit is not below it, so emission is off there.
    public void UpdateEmission()
    {
        if (particles == null || observerTransform == null)
            return;
        float d = Vector3.Distance(observerTransform.position, ownTransform.position);
        particles.enableEmission = d < emitDistance;
    }
}

// One configured action on a target (a game object or a behaviour; none means this object) once
// a trigger message has arrived triggerCount times, or on every message with repeatTrigger.
public class TriggerAction : MonoBehaviour
{
    public Object actionTarget;
    public GameObject spawnSource;
    public int action = 2;
    public int triggerCount = 1;
    public bool repeatTrigger;

    // The message action 0 sends to the target object.
    public const string kActionMessage = "OnTriggerAction";

    void OnTriggerEnter(Collider other)
    {
        Fire();
    }

    void OnTriggerEnter2D(Collider2D other)
    {
        Fire();
    }

    public void Fire()
    {
        triggerCount -= 1;
        if (triggerCount != 0 && !repeatTrigger)
            return;
        Object obj = actionTarget != null ? actionTarget : gameObject;
        Behaviour targetBehaviour = obj as Behaviour;
        GameObject targetObject = obj as GameObject;
        if (targetObject == null && targetBehaviour != null)
            targetObject = targetBehaviour.gameObject;
        switch (action)
        {
            case 0:
                if (targetObject != null)
                    targetObject.SendMessage(kActionMessage, SendMessageOptions.DontRequireReceiver);
                break;
            case 1:
                if (spawnSource != null && targetObject != null)
                {
                    Transform place = targetObject.transform;
                    Object.Instantiate(spawnSource, place.position, place.rotation);
                    Object.Destroy(targetObject);
                }
                break;
            case 2:
                if (targetObject != null)
                    targetObject.SetActive(true);
                break;
            case 3:
                if (targetBehaviour != null)
                    targetBehaviour.enabled = true;
                break;
            case 4:
                if (targetObject != null)
                {
                    Animation animation = targetObject.GetComponent<Animation>();
                    if (animation != null)
                        animation.Play();
                }
                break;
            case 5:
                if (targetObject != null)
                    targetObject.SetActive(false);
                break;
        }
    }
}
