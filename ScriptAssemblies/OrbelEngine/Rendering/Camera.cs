namespace OrbelEngine
{
    // A camera renders the scene it sees; its members come with the camera bindings.
    public partial class Camera : Behaviour
    {
        public Vector3 WorldToScreenPoint(Vector3 position)
        {
            Vector3 result;
            INTERNAL_CALL_WorldToScreenPoint(ref position, out result);
            return result;
        }
    }
}
