// How a scrolling text log fills its label: from the top, or from the bottom like a chat.
public enum UIChatLogStyle
{
    Text = 0,
    Chat = 1,
}
