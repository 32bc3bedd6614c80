// Which characters a text input accepts.
public enum UIInputFilter
{
    AnyCharacter = 0,
    Integer = 1,
    Decimal = 2,
    Alphanumeric = 3,
    LowerAlphanumeric = 4,
    PersonName = 5,
}
