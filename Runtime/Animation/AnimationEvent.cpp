#include "Animation/AnimationEvent.h"

#include "Transfer/Transfer.h"

template<class TransferFunction> void AnimationEvent::Transfer(TransferFunction& transfer)
{
    TRANSFER(time);
    TRANSFER(functionName);
    TRANSFER(data);
    TRANSFER(objectReferenceParameter);
    TRANSFER(floatParameter);
    TRANSFER(intParameter);
    TRANSFER(messageOptions);
}

template void AnimationEvent::Transfer(BinaryWriteTransfer&);
template void AnimationEvent::Transfer(BinaryReadTransfer&);
template void AnimationEvent::Transfer(ReferenceRemapTransfer&);
template void AnimationEvent::Transfer(TypeTreeBuilder&);
