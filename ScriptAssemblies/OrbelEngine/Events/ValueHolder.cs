using System.Runtime.CompilerServices;

namespace OrbelEngine.Events
{
    // Holds one value and compares by it: two holders are equal when both hold none or their values
    // are equal.
    public class ValueHolder
    {
        readonly object m_Value;

        public ValueHolder(object value)
        {
            m_Value = value;
        }

        public object Value
        {
            get { return m_Value; }
        }

        public override bool Equals(object other)
        {
            ValueHolder holder = other as ValueHolder;
            if (holder == null)
                return false;
            if (m_Value == null)
                return holder.m_Value == null;
            return m_Value.Equals(holder.m_Value);
        }

        public override int GetHashCode()
        {
            return m_Value != null ? m_Value.GetHashCode() : RuntimeHelpers.GetHashCode(this);
        }
    }
}
