/*
 * Serializes an animation event through one template, whose body lives here and so needs the
 * explicit instantiation at the end.
 */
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

ORBEL_INSTANTIATE_TRANSFERS(AnimationEvent)
