using System;
using System.Runtime.InteropServices;

namespace OrbelEngine
{
    // What an animator plays: a controller with its compiled state machines and clips.
    public class RuntimeAnimatorController : Object
    {
    }

    // The skeleton description an animator retargets through. Bones are the human bones of
    // HumanTrait (0-53).
    public partial class Avatar : Object
    {
        public Quaternion GetPreRotation(int humanId)
        {
            Quaternion rotation;
            GetPreRotation(humanId, out rotation);
            return rotation;
        }

        public Quaternion GetPostRotation(int humanId)
        {
            Quaternion rotation;
            GetPostRotation(humanId, out rotation);
            return rotation;
        }

        public Quaternion GetZYPostQ(int humanId, Quaternion parentQ, Quaternion q)
        {
            Quaternion rotation;
            INTERNAL_CALL_GetZYPostQ(humanId, ref parentQ, ref q, out rotation);
            return rotation;
        }

        public Quaternion GetZYRoll(int humanId, Vector3 uvw)
        {
            Quaternion rotation;
            INTERNAL_CALL_GetZYRoll(humanId, ref uvw, out rotation);
            return rotation;
        }

        public Vector3 GetLimitSign(int humanId)
        {
            Vector3 sign;
            GetLimitSign(humanId, out sign);
            return sign;
        }
    }

    // The IK goals of a human avatar.
    public enum AvatarIKGoal
    {
        LeftFoot = 0,
        RightFoot = 1,
        LeftHand = 2,
        RightHand = 3,
    }

    // A state of one layer: its name, path and tag IDs, time and length, and whether it loops.
    [StructLayout(LayoutKind.Sequential)]
    public struct AnimatorStateInfo
    {
        int m_NameHash;
        int m_PathHash;
        float m_NormalizedTime;
        float m_Length;
        int m_TagHash;
        int m_Loop;

        // The name's ID, or the full path's ("Base Layer.Idle").
        public bool MatchesName(string name)
        {
            int hash = Animator.StringToHash(name);
            return hash == m_NameHash || hash == m_PathHash;
        }

        public int pathHash { get { return m_PathHash; } }
        public float normalizedTime { get { return m_NormalizedTime; } }
        public float length { get { return m_Length; } }
        public int tagHash { get { return m_TagHash; } }
        public bool MatchesTag(string tag) { return Animator.StringToHash(tag) == m_TagHash; }
        public bool loop { get { return m_Loop != 0; } }
    }

    // The transition a layer is in: its ID, its user ID and its progress.
    [StructLayout(LayoutKind.Sequential)]
    public struct AnimatorTransitionInfo
    {
        int m_NameHash;
        int m_UserNameHash;
        float m_NormalizedTime;

        public bool MatchesName(string name) { return Animator.StringToHash(name) == m_NameHash; }
        public bool MatchesUserName(string name) { return Animator.StringToHash(name) == m_UserNameHash; }
        public int nameHash { get { return m_NameHash; } }
        public int userNameHash { get { return m_UserNameHash; } }
        public float normalizedTime { get { return m_NormalizedTime; } }
    }

    // One clip a state plays and its blend weight.
    [StructLayout(LayoutKind.Sequential)]
    public partial struct AnimationInfo
    {
        int m_ClipInstanceID;
        float m_Weight;

        public AnimationClip clip { get { return m_ClipInstanceID != 0 ? ClipInstanceToScriptingObject(m_ClipInstanceID) : null; } }
        public float weight { get { return m_Weight; } }
    }

    // How strongly a target match pulls the position on each axis and the rotation.
    [StructLayout(LayoutKind.Sequential)]
    public struct MatchTargetWeightMask
    {
        Vector3 m_PositionWeights;
        float m_RotationWeight;

        public MatchTargetWeightMask(Vector3 positionWeights, float rotationWeight)
        {
            m_PositionWeights = positionWeights;
            m_RotationWeight = rotationWeight;
        }

        public Vector3 positionWeights { get { return m_PositionWeights; } set { m_PositionWeights = value; } }
        public float rotationWeight { get { return m_RotationWeight; } set { m_RotationWeight = value; } }
    }

    // Plays a controller's state machines on its game object's hierarchy. The by-name members
    // hash the name (StringToHash) and are interchangeable with the by-ID ones; failures answer
    // 0, false or 0.0 and are logged as warnings while logWarnings is set.
    public sealed partial class Animator : Behaviour
    {
        public Animator()
        {
        }

        public float GetFloat(string name) { return GetFloatString(name); }
        public float GetFloat(int id) { return GetFloatID(id); }
        public void SetFloat(string name, float value) { SetFloatString(name, value); }
        public void SetFloat(int id, float value) { SetFloatID(id, value); }
        public void SetFloat(string name, float value, float dampTime, float deltaTime) { SetFloatStringDamp(name, value, dampTime, deltaTime); }
        public void SetFloat(int id, float value, float dampTime, float deltaTime) { SetFloatIDDamp(id, value, dampTime, deltaTime); }
        public bool GetBool(string name) { return GetBoolString(name); }
        public bool GetBool(int id) { return GetBoolID(id); }
        public void SetBool(string name, bool value) { SetBoolString(name, value); }
        public void SetBool(int id, bool value) { SetBoolID(id, value); }
        public int GetInteger(string name) { return GetIntegerString(name); }
        public int GetInteger(int id) { return GetIntegerID(id); }
        public void SetInteger(string name, int value) { SetIntegerString(name, value); }
        public void SetInteger(int id, int value) { SetIntegerID(id, value); }
        public void SetTrigger(string name) { SetTriggerString(name); }
        public void SetTrigger(int id) { SetTriggerID(id); }
        public void ResetTrigger(string name) { ResetTriggerString(name); }
        public void ResetTrigger(int id) { ResetTriggerID(id); }
        public bool IsParameterControlledByCurve(string name) { return IsParameterControlledByCurveString(name); }
        public bool IsParameterControlledByCurve(int id) { return IsParameterControlledByCurveID(id); }

        public AnimatorStateInfo GetCurrentAnimatorStateInfo(int layerIndex)
        {
            AnimatorStateInfo info;
            GetCurrentAnimatorStateInfo(layerIndex, out info);
            return info;
        }

        public AnimatorStateInfo GetNextAnimatorStateInfo(int layerIndex)
        {
            AnimatorStateInfo info;
            GetNextAnimatorStateInfo(layerIndex, out info);
            return info;
        }

        public AnimatorTransitionInfo GetAnimatorTransitionInfo(int layerIndex)
        {
            AnimatorTransitionInfo info;
            GetAnimatorTransitionInfo(layerIndex, out info);
            return info;
        }

        // Layer -1: the first layer that holds the state. Without a time a state that is
        // already current keeps playing; any other starts at 0.
        public void CrossFade(string stateName, float transitionDuration, int layer, float normalizedTime)
        {
            CrossFade(StringToHash(stateName), transitionDuration, layer, normalizedTime);
        }

        public void CrossFade(string stateName, float transitionDuration, int layer)
        {
            CrossFade(StringToHash(stateName), transitionDuration, layer, float.NegativeInfinity);
        }

        public void CrossFade(string stateName, float transitionDuration)
        {
            CrossFade(StringToHash(stateName), transitionDuration, -1, float.NegativeInfinity);
        }

        public void CrossFade(int stateNameHash, float transitionDuration, int layer)
        {
            CrossFade(stateNameHash, transitionDuration, layer, float.NegativeInfinity);
        }

        public void CrossFade(int stateNameHash, float transitionDuration)
        {
            CrossFade(stateNameHash, transitionDuration, -1, float.NegativeInfinity);
        }

        public void Play(string stateName, int layer, float normalizedTime)
        {
            Play(StringToHash(stateName), layer, normalizedTime);
        }

        public void Play(string stateName, int layer)
        {
            Play(StringToHash(stateName), layer, float.NegativeInfinity);
        }

        public void Play(string stateName)
        {
            Play(StringToHash(stateName), -1, float.NegativeInfinity);
        }

        public void Play(int stateNameHash, int layer)
        {
            Play(stateNameHash, layer, float.NegativeInfinity);
        }

        public void Play(int stateNameHash)
        {
            Play(stateNameHash, -1, float.NegativeInfinity);
        }

        // The current state of layer 0 at that time.
        public void SetStateTime(float normalizedTime)
        {
            Play(0, 0, normalizedTime);
        }

        public Vector3 GetIKPosition(AvatarIKGoal goal)
        {
            Vector3 position;
            GetIKPosition(goal, out position);
            return position;
        }

        public void SetIKPosition(AvatarIKGoal goal, Vector3 goalPosition)
        {
            INTERNAL_CALL_SetIKPosition(goal, ref goalPosition);
        }

        public Quaternion GetIKRotation(AvatarIKGoal goal)
        {
            Quaternion rotation;
            GetIKRotation(goal, out rotation);
            return rotation;
        }

        public void SetIKRotation(AvatarIKGoal goal, Quaternion goalRotation)
        {
            INTERNAL_CALL_SetIKRotation(goal, ref goalRotation);
        }

        public void SetLookAtPosition(Vector3 lookAtPosition)
        {
            INTERNAL_CALL_SetLookAtPosition(ref lookAtPosition);
        }

        // Left out, the clamp weight is 0.5, the eyes 0, the head 1 and the body 0.
        public void SetLookAtWeight(float weight, float bodyWeight, float headWeight, float eyesWeight)
        {
            SetLookAtWeight(weight, bodyWeight, headWeight, eyesWeight, 0.5f);
        }

        public void SetLookAtWeight(float weight, float bodyWeight, float headWeight)
        {
            SetLookAtWeight(weight, bodyWeight, headWeight, 0.0f, 0.5f);
        }

        public void SetLookAtWeight(float weight, float bodyWeight)
        {
            SetLookAtWeight(weight, bodyWeight, 1.0f, 0.0f, 0.5f);
        }

        public void SetLookAtWeight(float weight)
        {
            SetLookAtWeight(weight, 0.0f, 1.0f, 0.0f, 0.5f);
        }

        // Without a target time the match ends at normalized time 1 of the cycle.
        public void MatchTarget(Vector3 matchPosition, Quaternion matchRotation, int targetBodyPart, MatchTargetWeightMask weightMask,
                                float startNormalizedTime, float targetNormalizedTime)
        {
            INTERNAL_CALL_MatchTarget(ref matchPosition, ref matchRotation, targetBodyPart, ref weightMask, startNormalizedTime, targetNormalizedTime);
        }

        public void MatchTarget(Vector3 matchPosition, Quaternion matchRotation, int targetBodyPart, MatchTargetWeightMask weightMask,
                                float startNormalizedTime)
        {
            MatchTarget(matchPosition, matchRotation, targetBodyPart, weightMask, startNormalizedTime, 1.0f);
        }

        // Interrupted without an argument, the match completes.
        public void InterruptMatchTarget()
        {
            InterruptMatchTarget(true);
        }

        public bool animatesPhysics
        {
            get { return updateMode == 1; }
            set { updateMode = value ? 1 : 0; }
        }

        // Vector and quaternion parameters do not exist: these read neutral values and store
        // nothing.
        public Vector3 GetVectorValue(string name) { return Vector3.zero; }
        public Vector3 GetVectorValue(int id) { return Vector3.zero; }
        public Quaternion GetQuaternionValue(string name) { return Quaternion.identity; }
        public Quaternion GetQuaternionValue(int id) { return Quaternion.identity; }
        public void SetVectorValue(string name, Vector3 value) { }
        public void SetVectorValue(int id, Vector3 value) { }
        public void SetQuaternionValue(string name, Quaternion value) { }
        public void SetQuaternionValue(int id, Quaternion value) { }
    }
}
