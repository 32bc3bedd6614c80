// The direction a trigger plays its effect in; its value is the tween direction.
public enum UIPlayDirection
{
    Reverse = -1,
    Toggle = 0,
    Forward = 1,
}
