using System;
using System.Collections;

namespace OrbelEngine
{
    // One playable state of an Animation component. The engine makes one wrapper per state and
    // hands out that same object every time; once the state is deleted (its clip removed, the
    // component destroyed) the wrapper equals null and its members raise "GetRef". A wrapper
    // made with new never stands for a state.
    public sealed partial class AnimationState : NativeHandleReference
    {
        public AnimationState()
        {
        }

        public void AddMixingTransform(Transform mix)
        {
            AddMixingTransform(mix, true);
        }
    }

    // Walks the states of a component, reading their count afresh at every step.
    sealed class AnimationStateEnumerator : IEnumerator
    {
        Animation m_Owner;
        int m_StateIndex = -1;

        internal AnimationStateEnumerator(Animation owner)
        {
            m_Owner = owner;
        }

        public object Current
        {
            get { return m_Owner.GetStateAtIndex(m_StateIndex); }
        }

        public bool MoveNext()
        {
            int count = m_Owner.GetStateCount();
            m_StateIndex++;
            return m_StateIndex < count;
        }

        public void Reset()
        {
            m_StateIndex = -1;
        }
    }
}
