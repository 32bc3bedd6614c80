using System.Collections.Generic;
using OrbelEngine;

// Enables one list of behaviours and disables another as the toggle on the same object changes.
public class UIToggleComponents : MonoBehaviour
{
    public List<MonoBehaviour> enableList = new List<MonoBehaviour>();
    public List<MonoBehaviour> disableList = new List<MonoBehaviour>();
    public MonoBehaviour legacyTarget;
    public bool legacyInverse;

    void Awake()
    {
        legacyTarget = UIToggleControl.AdoptLegacyTarget(legacyTarget, legacyInverse, enableList, disableList);
        UIToggleControl.FollowToggleOn(gameObject, HandleToggle);
    }

    public void HandleToggle()
    {
        if (!enabled || UIToggleControl.current == null)
            return;
        bool on = UIToggleControl.current.GetValue();
        foreach (MonoBehaviour b in enableList)
            if (b != null)
                b.enabled = on;
        foreach (MonoBehaviour b in disableList)
            if (b != null)
                b.enabled = !on;
    }
}
