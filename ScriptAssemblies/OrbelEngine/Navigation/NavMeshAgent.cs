using System;

namespace OrbelEngine
{
    // The navigation agent's members that wrap its internal calls: value arguments go by
    // reference, and the path members make or check the path object first.
    public sealed partial class NavMeshAgent : Behaviour
    {
        public bool SetDestination(Vector3 target)
        {
            return INTERNAL_CALL_SetDestination(ref target);
        }

        public bool Warp(Vector3 newPosition)
        {
            return INTERNAL_CALL_Warp(ref newPosition);
        }

        public void Move(Vector3 offset)
        {
            INTERNAL_CALL_Move(ref offset);
        }

        public void Stop()
        {
            Stop(false);
        }

        public bool Raycast(Vector3 targetPosition, out NavMeshHit hit)
        {
            return INTERNAL_CALL_Raycast(ref targetPosition, out hit);
        }

        // The path's corners are cleared first, also when nothing is found.
        public bool CalculatePath(Vector3 targetPosition, NavMeshPath path)
        {
            path.ClearCorners();
            return INTERNAL_CALL_CalculatePathInternal(ref targetPosition, path);
        }

        public OffMeshLinkData currentOffMeshLinkData
        {
            get
            {
                OffMeshLinkData data;
                GetCurrentOffMeshLinkDataInternal(out data);
                return data;
            }
        }

        public OffMeshLinkData nextOffMeshLinkData
        {
            get
            {
                OffMeshLinkData data;
                GetNextOffMeshLinkDataInternal(out data);
                return data;
            }
        }

        public NavMeshPath path
        {
            get
            {
                NavMeshPath result = new NavMeshPath();
                CopyPathTo(result);
                return result;
            }
            set
            {
                if (value == null)
                    throw new NullReferenceException();
                SetPath(value);
            }
        }
    }
}
