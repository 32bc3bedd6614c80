// What Return does in a text input: decided by the label, submit, or a new line.
public enum UIReturnKeyAction
{
    Auto = 0,
    Submit = 1,
    InsertNewLine = 2,
}
