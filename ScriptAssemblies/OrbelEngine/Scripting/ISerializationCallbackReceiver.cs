namespace OrbelEngine
{
    // Implemented by classes whose serialized fields need work around the engine's transfers:
    // OnBeforeSerialize runs before the fields are written, OnAfterDeserialize after they are read.
    public interface ISerializationCallbackReceiver
    {
        void OnBeforeSerialize();
        void OnAfterDeserialize();
    }
}
