// Where the latest input came from; keyboard input counts as the controller.
public enum UIInputScheme
{
    Mouse = 0,
    Touch = 1,
    Controller = 2,
}
