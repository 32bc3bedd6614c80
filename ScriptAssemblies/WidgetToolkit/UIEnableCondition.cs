// What a trigger does with an inactive target before playing it.
public enum UIEnableCondition
{
    DoNothing = 0,
    EnableThenPlay = 1,
}
