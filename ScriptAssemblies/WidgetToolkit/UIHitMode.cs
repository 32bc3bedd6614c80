// How an event camera's rays find objects.
public enum UIHitMode
{
    PhysicsNearest = 0,
    WidgetsByDepth = 1,
    Physics2DNearest = 2,
    Widgets2DByDepth = 3,
}
