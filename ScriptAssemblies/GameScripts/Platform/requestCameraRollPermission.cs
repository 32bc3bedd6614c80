using OrbelEngine;

// Asks the platform for the photo library's permission; the level flow finds it in the scene.
public class requestCameraRollPermission : MonoBehaviour {}
