using OrbelEngine;

// Follows a touch over a drag plane: the current event camera's ray through a screen point meets
// the plane, and the step from the point met before is handed back (the new point is kept).
public static class UIPlaneDrag
{
    public static bool Step(Plane plane, Vector2 screenPoint, ref Vector3 lastPoint, out Vector3 offset)
    {
        offset = Vector3.zero;
        Camera cam = UICamera.activeRayCamera;
        if (cam == null)
            return false;
        Ray ray = cam.ScreenPointToRay(screenPoint);
        float distance;
        if (!plane.Raycast(ray, out distance))
            return false;
        Vector3 hit = ray.GetPoint(distance);
        offset = hit - lastPoint;
        lastPoint = hit;
        return true;
    }
}
