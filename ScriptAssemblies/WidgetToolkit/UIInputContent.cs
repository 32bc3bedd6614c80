// What a text input holds: plain text, text the keyboard may autocorrect, or a password (masked,
// on the secure keyboard, never kept in the preferences).
public enum UIInputContent
{
    Text = 0,
    AutoCorrectedText = 1,
    Password = 2,
}
