// Whether the release of a press may still click.
public enum UIClickMode
{
    Never = 0,
    Always = 1,
    IfStill = 2,
}
