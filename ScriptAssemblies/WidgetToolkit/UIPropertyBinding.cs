using OrbelEngine;

// Keeps two properties in step: on the chosen engine callback it copies one reference's value to
// the other, or both ways (the source wins when both changed).
public class UIPropertyBinding : MonoBehaviour
{
    public UIPropertyRef source;
    public UIPropertyRef target;
    public UIBindingDirection direction = UIBindingDirection.SourceToTarget;
    public UIBindingUpdate updateWhen = UIBindingUpdate.EveryUpdate;
    public bool editorPreview = true;

    [System.NonSerialized] object lastValue;

    public void Start()
    {
        SyncValues();
        if (updateWhen == UIBindingUpdate.AtStart)
            enabled = false;
    }

    public void Update()
    {
        if (updateWhen == UIBindingUpdate.EveryUpdate)
            SyncValues();
    }

    public void LateUpdate()
    {
        if (updateWhen == UIBindingUpdate.EveryLateUpdate)
            SyncValues();
    }

    public void FixedUpdate()
    {
        if (updateWhen == UIBindingUpdate.EveryFixedUpdate)
            SyncValues();
    }

    public void OnValidate()
    {
        if (source != null)
            source.Reset();
        if (target != null)
            target.Reset();
    }

    public void SyncValues()
    {
        if (source == null || target == null || !source.IsValid() || !target.IsValid())
            return;
        if (direction == UIBindingDirection.SourceToTarget)
            target.Set(source.Get());
        else if (direction == UIBindingDirection.TargetToSource)
            source.Set(target.Get());
        else if (target.GetMemberType() == source.GetMemberType())
        {
            object current = source.Get();
            if (lastValue == null || !lastValue.Equals(current))
            {
                lastValue = current;
                target.Set(current);
                return;
            }
            current = target.Get();
            if (!lastValue.Equals(current))
            {
                lastValue = current;
                source.Set(current);
            }
        }
    }
}
