// Where one image lies in an atlas texture, in texture pixels from the top-left corner (y down):
// its rectangle, the fixed border strips used by sliced drawing and the transparent margins the
// packer trimmed away.
[System.Serializable]
public class UISpriteData
{
    public string name = ToolkitTexts.DefaultSpriteName;
    public int x;
    public int y;
    public int width;
    public int height;
    public int leftBorder;
    public int rightBorder;
    public int topBorder;
    public int bottomBorder;
    public int leftPadding;
    public int rightPadding;
    public int topPadding;
    public int bottomPadding;

    public bool HasBorder
    {
        get { return (leftBorder | rightBorder | topBorder | bottomBorder) != 0; }
    }

    public bool HasPadding
    {
        get { return (leftPadding | rightPadding | topPadding | bottomPadding) != 0; }
    }

    public void AssignRect(int newX, int newY, int newWidth, int newHeight)
    {
        x = newX;
        y = newY;
        width = newWidth;
        height = newHeight;
    }

    public void AssignBorder(int left, int bottom, int right, int top)
    {
        leftBorder = left;
        bottomBorder = bottom;
        rightBorder = right;
        topBorder = top;
    }

    public void AssignPadding(int left, int bottom, int right, int top)
    {
        leftPadding = left;
        bottomPadding = bottom;
        rightPadding = right;
        topPadding = top;
    }

    public void CopyAll(UISpriteData other)
    {
        name = other.name;
        AssignRect(other.x, other.y, other.width, other.height);
        CopyBorders(other);
        AssignPadding(other.leftPadding, other.bottomPadding, other.rightPadding, other.topPadding);
    }

    public void CopyBorders(UISpriteData other)
    {
        AssignBorder(other.leftBorder, other.bottomBorder, other.rightBorder, other.topBorder);
    }
}
