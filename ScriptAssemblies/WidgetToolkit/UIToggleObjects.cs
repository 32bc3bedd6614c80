using System.Collections.Generic;
using OrbelEngine;

// Activates one list of objects and deactivates another as the toggle on the same object changes.
public class UIToggleObjects : MonoBehaviour
{
    public List<GameObject> activateList = new List<GameObject>();
    public List<GameObject> deactivateList = new List<GameObject>();
    public GameObject legacyTarget;
    public bool legacyInverse;

    void Awake()
    {
        legacyTarget = UIToggleControl.AdoptLegacyTarget(legacyTarget, legacyInverse, activateList, deactivateList);
        UIToggleControl.FollowToggleOn(gameObject, HandleToggle);
    }

    public void HandleToggle()
    {
        if (!enabled || UIToggleControl.current == null)
            return;
        bool on = UIToggleControl.current.GetValue();
        foreach (GameObject go in activateList)
            SetObjectActive(go, on);
        foreach (GameObject go in deactivateList)
            SetObjectActive(go, !on);
    }

    public void SetObjectActive(GameObject go, bool state)
    {
        if (go != null)
            UIToolbox.SetObjectActive(go, state);
    }
}
