namespace OrbelEngine
{
    // A camera renders the scene it sees; its members come with the camera bindings.
    public partial class Camera : Behaviour
    {
    }
}
