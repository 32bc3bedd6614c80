// Which of a widget's dimensions follows the other.
public enum UIAspectMode
{
    Free = 0,
    HeightFollowsWidth = 1,
    WidthFollowsHeight = 2,
}
