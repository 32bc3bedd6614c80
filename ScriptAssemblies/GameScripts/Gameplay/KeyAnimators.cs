using System.Collections.Generic;
using OrbelEngine;

// Walks forward on W, telling one animator that it moves and another that Space is held.
public class KeyAnimatorMover : MonoBehaviour
{
    // The bool parameters its animators' controllers carry.
    public const string MovingParameter = "Moving";
    public const string JumpingParameter = "Jumping";

    public Animator animatorA;
    public Animator animatorB;
    public float speed;

    void Update()
    {
        bool walking = Input.GetKey(KeyCode.W);
        if (animatorA != null)
            animatorA.SetBool(MovingParameter, walking);
        if (animatorB != null)
            animatorB.SetBool(JumpingParameter, Input.GetKey(KeyCode.Space));
        if (walking)
            transform.position += transform.forward * speed * Time.deltaTime;
    }
}

// A vehicle driven by the keys: W and S build up throttle, D and A steering, both within their
// limits and both easing back to 0 by their decay rates. It moves along its forward axis by the
// throttle, turns about its own up axis by the steering, scrolls its body's texture with both, and
// shows its parts only while it moves. Inactive, it stops driving but still coasts to rest.
public class KeyAnimatorWalker : MonoBehaviour
{
    // The bool parameters its animator's controller carries.
    public const string ActiveParameter = "Active";
    public const string ForwardParameter = "Forward";
    public const string BackwardParameter = "Backward";

    public Renderer bodyMaterialOwner;
    public Animator animator;
    public List<GameObject> parts = new List<GameObject>();
    public Behaviour driveBehaviour;
    public float textureScrollFactor;
    public float throttleLimit;
    public float steeringLimit;
    public float throttleAcceleration;
    public float steeringAcceleration;
    public float throttleDecay;
    public float steeringDecay;
    public float throttle;
    public float steering;
    public bool isActive;

    // The flag of an indicator (a busy cursor, a warning) that the walker's owner shows.
    public static void SetIndicator(StateIndicator indicator)
    {
        if (indicator != null)
            indicator.on = true;
    }

    public static void ClearIndicator(StateIndicator indicator)
    {
        if (indicator != null)
            indicator.on = false;
    }

    void Update()
    {
        float dt = Time.deltaTime;
        if (animator != null)
            animator.SetBool(ActiveParameter, isActive);
        if (driveBehaviour != null)
            driveBehaviour.enabled = isActive;
        if (isActive)
            Drive(dt);
        bool moving = Mathf.Abs(throttle) > 0f;
        for (int i = 0; i < parts.Count; ++i)
            if (parts[i] != null)
                parts[i].SetActive(moving);
        transform.position += transform.forward * throttle * dt;
        transform.RotateAround(transform.position, transform.up, steering);
        Material body = bodyMaterialOwner != null ? bodyMaterialOwner.material : null;
        if (body != null)
        {
            float share = Share(throttle, throttleLimit) + Share(steering, steeringLimit);
            Vector2 offset = body.mainTextureOffset;
            offset.y += share * textureScrollFactor * dt;
            body.mainTextureOffset = offset;
        }
        throttle = Mathf.MoveTowards(throttle, 0f, throttleDecay * dt);
        steering = Mathf.MoveTowards(steering, 0f, steeringDecay * dt);
    }

    void Drive(float dt)
    {
        bool forward = Input.GetKey(KeyCode.W);
        bool backward = !forward && Input.GetKey(KeyCode.S);
        if (animator != null)
        {
            animator.SetBool(ForwardParameter, forward);
            animator.SetBool(BackwardParameter, backward);
        }
        if (forward)
            throttle = Mathf.Min(throttle + throttleAcceleration * dt * 2f, throttleLimit);
        else if (backward)
            throttle = Mathf.Max(throttle - throttleAcceleration * dt * 2f, -throttleLimit);
        if (Input.GetKey(KeyCode.D))
            steering = Mathf.Min(steering + steeringAcceleration * dt * 2f, steeringLimit);
        else if (Input.GetKey(KeyCode.A))
            steering = Mathf.Max(steering - steeringAcceleration * dt * 2f, -steeringLimit);
    }

    // A value as a share of its limit; none for a limit of 0.
    static float Share(float value, float limit)
    {
        return limit != 0f ? value / limit : 0f;
    }
}
