using System;
using System.Runtime.InteropServices;

namespace OrbelEngine
{
    // The rotation range of a human bone per axis in degrees, or the model's defaults.
    [StructLayout(LayoutKind.Sequential)]
    public struct HumanLimit
    {
        Vector3 m_Min;
        Vector3 m_Max;
        Vector3 m_Center;
        float m_AxisLength;
        int m_UseDefaultValues;

        public bool useDefaultValues { get { return m_UseDefaultValues != 0; } set { m_UseDefaultValues = value ? 1 : 0; } }
        public Vector3 min { get { return m_Min; } set { m_Min = value; } }
        public Vector3 max { get { return m_Max; } set { m_Max = value; } }
        public Vector3 center { get { return m_Center; } set { m_Center = value; } }
        public float axisLength { get { return m_AxisLength; } set { m_AxisLength = value; } }

        internal bool usesDefaults { get { return m_UseDefaultValues == 1; } }
    }

    // A transform of the hierarchy (by name) and the human bone it is (a HumanTrait bone name).
    [StructLayout(LayoutKind.Sequential)]
    public struct HumanBone
    {
        string m_BoneName;
        string m_HumanName;
        public HumanLimit limit;

        public string boneName { get { return m_BoneName; } set { m_BoneName = value; } }
        public string humanName { get { return m_HumanName; } set { m_HumanName = value; } }
    }

    // The default local transform of the transforms of that name.
    [StructLayout(LayoutKind.Sequential)]
    public struct SkeletonBone
    {
        public string name;
        public Vector3 position;
        public Quaternion rotation;
        public Vector3 scale;
        public int transformModified;
    }

    // The human bones of a hierarchy, the default pose of its transforms and the human's
    // twist, stretch and feet settings.
    [StructLayout(LayoutKind.Sequential)]
    public struct HumanDescription
    {
        public HumanBone[] human;
        public SkeletonBone[] skeleton;
        float m_ArmTwist;
        float m_ForeArmTwist;
        float m_UpperLegTwist;
        float m_LegTwist;
        float m_ArmStretch;
        float m_LegStretch;
        float m_FeetSpacing;

        public float armTwist { get { return m_ArmTwist; } set { m_ArmTwist = value; } }
        public float foreArmTwist { get { return m_ForeArmTwist; } set { m_ForeArmTwist = value; } }
        public float upperLegTwist { get { return m_UpperLegTwist; } set { m_UpperLegTwist = value; } }
        public float legTwist { get { return m_LegTwist; } set { m_LegTwist = value; } }
        public float armStretch { get { return m_ArmStretch; } set { m_ArmStretch = value; } }
        public float legStretch { get { return m_LegStretch; } set { m_LegStretch = value; } }
        public float feetSpacing { get { return m_FeetSpacing; } set { m_FeetSpacing = value; } }
    }

    // Builds avatars from a game object's hierarchy. A build that fails logs the builder's text
    // as an error and still answers an avatar, one that is not valid.
    public partial class AvatarBuilder
    {
        public AvatarBuilder()
        {
        }

        // The description goes to the builder flattened: names as string arrays, the limits as
        // ten floats per bone (min, max, centre, axis length), the poses as ten floats per bone
        // (position, rotation, scale). Null arrays are empty.
        public static Avatar BuildHumanAvatar(GameObject go, HumanDescription description)
        {
            HumanBone[] human = description.human ?? new HumanBone[0];
            SkeletonBone[] skeleton = description.skeleton ?? new SkeletonBone[0];
            string[] boneNames = new string[human.Length];
            string[] humanNames = new string[human.Length];
            float[] limits = new float[human.Length * 10];
            int[] modified = new int[human.Length];
            for (int i = 0; i < human.Length; ++i)
            {
                HumanLimit limit = human[i].limit;
                boneNames[i] = human[i].boneName;
                humanNames[i] = human[i].humanName;
                Put(limits, i * 10, limit.min);
                Put(limits, i * 10 + 3, limit.max);
                Put(limits, i * 10 + 6, limit.center);
                limits[i * 10 + 9] = limit.axisLength;
                modified[i] = limit.usesDefaults ? 0 : 1;
            }
            string[] skeletonNames = new string[skeleton.Length];
            float[] poses = new float[skeleton.Length * 10];
            int[] transformModified = new int[skeleton.Length];
            for (int i = 0; i < skeleton.Length; ++i)
            {
                SkeletonBone bone = skeleton[i];
                skeletonNames[i] = bone.name;
                Put(poses, i * 10, bone.position);
                poses[i * 10 + 3] = bone.rotation.x;
                poses[i * 10 + 4] = bone.rotation.y;
                poses[i * 10 + 5] = bone.rotation.z;
                poses[i * 10 + 6] = bone.rotation.w;
                Put(poses, i * 10 + 7, bone.scale);
                transformModified[i] = bone.transformModified != 0 ? 1 : 0;
            }
            float[] settings = { description.armTwist, description.foreArmTwist, description.upperLegTwist, description.legTwist,
                                 description.armStretch, description.legStretch, description.feetSpacing };
            return INTERNAL_CALL_BuildHumanAvatar(go, boneNames, humanNames, limits, modified, skeletonNames, poses, transformModified, settings);
        }

        static void Put(float[] values, int at, Vector3 v)
        {
            values[at] = v.x;
            values[at + 1] = v.y;
            values[at + 2] = v.z;
        }
    }
}
