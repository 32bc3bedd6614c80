using System;
using System.Collections;

namespace OrbelEngine
{
    // What a direction, translation or rotation argument is relative to.
    public enum Space
    {
        World = 0,
        Local = 1,
    }

    // Position, rotation and scale of a scene node and its place in the hierarchy; enumerates
    // its children.
    public partial class Transform : Component, IEnumerable
    {
        const float DegToRad = 0.0174532924f;

        public Vector3 position
        {
            get { Vector3 v; INTERNAL_get_position(out v); return v; }
            set { INTERNAL_set_position(ref value); }
        }

        public Vector3 localPosition
        {
            get { Vector3 v; INTERNAL_get_localPosition(out v); return v; }
            set { INTERNAL_set_localPosition(ref value); }
        }

        public Vector3 eulerAngles
        {
            get { return rotation.eulerAngles; }
            set { rotation = Quaternion.Euler(value); }
        }

        public Vector3 localEulerAngles
        {
            get { Vector3 v; INTERNAL_get_localEulerAngles(out v); return v; }
            set { INTERNAL_set_localEulerAngles(ref value); }
        }

        public Vector3 right
        {
            get { return rotation * new Vector3(1f, 0f, 0f); }
            set { rotation = Quaternion.FromToRotation(new Vector3(1f, 0f, 0f), value); }
        }

        public Vector3 up
        {
            get { return rotation * new Vector3(0f, 1f, 0f); }
            set { rotation = Quaternion.FromToRotation(new Vector3(0f, 1f, 0f), value); }
        }

        public Vector3 forward
        {
            get { return rotation * new Vector3(0f, 0f, 1f); }
            set { rotation = Quaternion.LookRotation(value); }
        }

        public Quaternion rotation
        {
            get { Quaternion q; INTERNAL_get_rotation(out q); return q; }
            set { INTERNAL_set_rotation(ref value); }
        }

        public Quaternion localRotation
        {
            get { Quaternion q; INTERNAL_get_localRotation(out q); return q; }
            set { INTERNAL_set_localRotation(ref value); }
        }

        public Vector3 localScale
        {
            get { Vector3 v; INTERNAL_get_localScale(out v); return v; }
            set { INTERNAL_set_localScale(ref value); }
        }

        public Matrix4x4 worldToLocalMatrix
        {
            get { Matrix4x4 m; INTERNAL_get_worldToLocalMatrix(out m); return m; }
        }

        public Matrix4x4 localToWorldMatrix
        {
            get { Matrix4x4 m; INTERNAL_get_localToWorldMatrix(out m); return m; }
        }

        // The local-to-world matrix written where the caller keeps it, without the copy a
        // returned matrix makes (the toolkit's panels read one a moved widget).
        internal void GetLocalToWorldMatrix(out Matrix4x4 result)
        {
            INTERNAL_get_localToWorldMatrix(out result);
        }

        public Vector3 lossyScale
        {
            get { Vector3 v; INTERNAL_get_lossyScale(out v); return v; }
        }

        // ---- Translate

        public void Translate(Vector3 translation)
        {
            Translate(translation, Space.Local);
        }

        public void Translate(Vector3 translation, Space relativeTo)
        {
            if (relativeTo == Space.World)
                position = position + translation;
            else
                position = position + TransformDirection(translation);
        }

        public void Translate(float x, float y, float z)
        {
            Translate(new Vector3(x, y, z), Space.Local);
        }

        public void Translate(float x, float y, float z, Space relativeTo)
        {
            Translate(new Vector3(x, y, z), relativeTo);
        }

        public void Translate(Vector3 translation, Transform relativeTo)
        {
            if (relativeTo != null)
                position = position + relativeTo.TransformDirection(translation);
            else
                position = position + translation;
        }

        public void Translate(float x, float y, float z, Transform relativeTo)
        {
            Translate(new Vector3(x, y, z), relativeTo);
        }

        // ---- Rotate (degrees)

        public void Rotate(Vector3 eulerAngles)
        {
            Rotate(eulerAngles, Space.Local);
        }

        public void Rotate(Vector3 eulerAngles, Space relativeTo)
        {
            Quaternion q = Quaternion.Euler(eulerAngles.x, eulerAngles.y, eulerAngles.z);
            if (relativeTo == Space.Local)
            {
                localRotation = localRotation * q;
            }
            else
            {
                Quaternion inverseTimesQ = Quaternion.Inverse(rotation) * q;
                Quaternion relative = inverseTimesQ * rotation;
                rotation = rotation * relative;
            }
        }

        public void Rotate(float xAngle, float yAngle, float zAngle)
        {
            Rotate(new Vector3(xAngle, yAngle, zAngle), Space.Local);
        }

        public void Rotate(float xAngle, float yAngle, float zAngle, Space relativeTo)
        {
            Rotate(new Vector3(xAngle, yAngle, zAngle), relativeTo);
        }

        public void Rotate(Vector3 axis, float angle)
        {
            Rotate(axis, angle, Space.Local);
        }

        public void Rotate(Vector3 axis, float angle, Space relativeTo)
        {
            if (relativeTo == Space.Local)
                RotateAroundInternal(TransformDirection(axis), angle * DegToRad);
            else
                RotateAroundInternal(axis, angle * DegToRad);
        }

        public void RotateAround(Vector3 point, Vector3 axis, float angle)
        {
            Vector3 worldPos = position;
            Quaternion q = Quaternion.AngleAxis(angle, axis);
            Vector3 dif = q * (worldPos - point);
            worldPos = point + dif;
            position = worldPos;
            RotateAroundInternal(axis, angle * DegToRad);
        }

        // The angle of these two is in radians.
        public void RotateAround(Vector3 axis, float angle)
        {
            INTERNAL_CALL_RotateAround(ref axis, angle);
        }

        public void RotateAroundLocal(Vector3 axis, float angle)
        {
            INTERNAL_CALL_RotateAroundLocal(ref axis, angle);
        }

        internal void RotateAroundInternal(Vector3 axis, float angle)
        {
            INTERNAL_CALL_RotateAroundInternal(ref axis, angle);
        }

        // ---- LookAt

        public void LookAt(Transform target)
        {
            LookAt(target, new Vector3(0f, 1f, 0f));
        }

        public void LookAt(Transform target, Vector3 worldUp)
        {
            if (target != null)
                LookAt(target.position, worldUp);
        }

        public void LookAt(Vector3 worldPosition)
        {
            Vector3 up = new Vector3(0f, 1f, 0f);
            INTERNAL_CALL_LookAt(ref worldPosition, ref up);
        }

        public void LookAt(Vector3 worldPosition, Vector3 worldUp)
        {
            INTERNAL_CALL_LookAt(ref worldPosition, ref worldUp);
        }

        // ---- Points and directions

        public Vector3 TransformDirection(Vector3 direction)
        {
            Vector3 v; INTERNAL_CALL_TransformDirection(ref direction, out v); return v;
        }

        public Vector3 TransformDirection(float x, float y, float z)
        {
            return TransformDirection(new Vector3(x, y, z));
        }

        public Vector3 InverseTransformDirection(Vector3 direction)
        {
            Vector3 v; INTERNAL_CALL_InverseTransformDirection(ref direction, out v); return v;
        }

        public Vector3 InverseTransformDirection(float x, float y, float z)
        {
            return InverseTransformDirection(new Vector3(x, y, z));
        }

        public Vector3 TransformPoint(Vector3 position)
        {
            Vector3 v; INTERNAL_CALL_TransformPoint(ref position, out v); return v;
        }

        public Vector3 TransformPoint(float x, float y, float z)
        {
            return TransformPoint(new Vector3(x, y, z));
        }

        public Vector3 InverseTransformPoint(Vector3 position)
        {
            Vector3 v; INTERNAL_CALL_InverseTransformPoint(ref position, out v); return v;
        }

        public Vector3 InverseTransformPoint(float x, float y, float z)
        {
            return InverseTransformPoint(new Vector3(x, y, z));
        }

        // ---- Children

        public Transform FindChild(string name)
        {
            return Find(name);
        }

        public IEnumerator GetEnumerator()
        {
            return new Enumerator(this);
        }

        // Reads the live child count on every step, so it stops early when children go away.
        sealed class Enumerator : IEnumerator
        {
            readonly Transform outer;
            int currentIndex = -1;

            internal Enumerator(Transform outer)
            {
                this.outer = outer;
            }

            public object Current
            {
                get { return outer.GetChild(currentIndex); }
            }

            public bool MoveNext()
            {
                int childCount = outer.childCount;
                return ++currentIndex < childCount;
            }

            public void Reset()
            {
                currentIndex = -1;
            }
        }
    }
}
