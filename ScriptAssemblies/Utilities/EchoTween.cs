using System;
using Random = OrbelEngine.Random;
using OrbelEngine;

public delegate void EchoTweenStartHandler();
public delegate void EchoTweenCompleteHandler(bool stopped);
public delegate bool EchoTweenStepHandler(EchoGameObject target, float progress, float easedProgress, float elapsed);
public delegate void EchoTweenUpdateHandler(float progress, int counter);

// A small pooled, time-driven action on one echo object: it scrolls, lerps or flickers texture
// offsets, steps frames, drives the object's named shader parameters, flashes its renderer, shakes
// a transform or runs a caller's step function. Tweens come from one pool made once; a factory
// hands one out, and it goes back when it finishes or is stopped, so starting one allocates
// nothing. UpdateAll, once a frame, updates every running tween and then commits the shader
// parameters of each echo object a tween changed, once.
public class EchoTween : PooledNode
{
    public EchoGameObject target;
    public Transform shakeTransform;
    public EchoTweenStartHandler onStart;
    public EchoTweenCompleteHandler onComplete;
    public EchoTweenStepHandler customStep;
    public EchoTweenUpdateHandler onUpdate;
    public int kind;
    public float delay;
    public int counter;
    public Vector4 velocity;
    public Vector4 offsets;
    public float elapsed;
    public float duration;
    public float valueA, valueB, valueC;
    public int frameA, frameB;
    public Vector3 startPosition;
    public Vector4 colorFrom, colorTo;
    public int slotIndex;
    public Vector4 vectorFrom, vectorTo;
    public Vector4 offsetsA, offsetsB;
    public Vector2 from2D, to2D;
    public Vector2 current2D;
    public int loops;
    public float atlasFrame;
    public float direction;
    public int atlasEnd, atlasFirst;
    public bool stopRequested;
    public bool finished;
    public float easeFrequency, easeAmplitude, easePhase;
    public int useAltOffsetSlot;
    public int easeMode;
    public int atlasNext;
    public float targetFrameRate, frameRate, frameRateChange, currentFrame, firstFrame, lastFrame;
    public bool reportProgress;

    // The tween's own do-nothing handlers, made once so that putting them back allocates nothing.
    readonly EchoTweenStartHandler defaultStart;
    readonly EchoTweenCompleteHandler defaultComplete;
    readonly EchoTweenStepHandler defaultStep;
    readonly EchoTweenUpdateHandler defaultUpdate;

    static int framesCounter;
    static int poolId;
    // The raw and eased progress of the tween being updated, shared by all kinds.
    static float progress, eased;
    static EchoGameObject dirtyHead, dirtyTail;

    public const int KindCount = 21;
    const float kPi = 3.14159265f;

    static EchoTween()
    {
        poolId = -1;
    }

    public EchoTween()
    {
        defaultStart = DefaultStart;
        defaultComplete = DefaultComplete;
        defaultStep = DefaultStep;
        defaultUpdate = DefaultUpdate;
        reportProgress = false;
        delay = 0.0f;
        counter = -1;
        stopRequested = false;
        onStart = defaultStart;
        onComplete = defaultComplete;
        customStep = defaultStep;
        onUpdate = defaultUpdate;
        offsets = Vector4.zero;
        AttachToPool(poolId);
        AddToFreeList();
    }

    void DefaultStart()
    {
    }

    void DefaultComplete(bool stopped)
    {
    }

    bool DefaultStep(EchoGameObject on, float p, float e, float t)
    {
        return true;
    }

    void DefaultUpdate(float p, int c)
    {
    }

    public static int PoolId { get { return poolId; } }
    public static int FramesCounter { get { return framesCounter; } }

    // Pool and frame operations.

    // Makes the pool of `count` tweens once (growing by one when empty if asked); later calls do
    // nothing.
    public static void InitPool(int count, bool autoGrow)
    {
        if (poolId >= 0)
            return;
        poolId = RegisterPool();
        if (autoGrow)
            SetGrowCallback(poolId, GrowPool);
        for (int i = 0; i < count; ++i)
            new EchoTween();
    }

    public static void GrowPool()
    {
        new EchoTween();
    }

    public static void UpdateAll()
    {
        if (poolId < 0)
            return;
        PooledNode node = FirstActive(poolId), end = ActiveEnd(poolId);
        ++framesCounter;
        dirtyHead = null;
        // The successor is read after the update: a tween that releases itself still leads on
        // to the next, and one started during the walk is updated in it. An empty list has
        // nothing to update (the end sentinel's successor is none).
        while (node != end)
        {
            node.UpdateNode();
            node = node.next;
        }
        // An object destroyed while queued is passed over: its commit goes with it, and the
        // objects queued after it still get theirs.
        while ((object)dirtyHead != null)
        {
            EchoGameObject echo = dirtyHead;
            if (echo != null)
                echo.ApplyShaderParameters();
            echo.queued = false;
            dirtyHead = echo.nextDirty;
        }
        dirtyTail = null;
    }

    public static void Stop(EchoTween tween)
    {
        if (tween != null)
            tween.stopRequested = true;
    }

    public static void StopAll()
    {
        if (poolId < 0)
            return;
        for (PooledNode node = FirstActive(poolId), end = ActiveEnd(poolId); node != end; node = node.next)
        {
            EchoTween tween = node as EchoTween;
            if (tween != null)
                tween.stopRequested = true;
        }
    }

    // Instance setters.

    public void SetEase(int mode, float frequency, float amplitude, float phase)
    {
        easeMode = mode;
        easeFrequency = frequency;
        easeAmplitude = amplitude;
        easePhase = phase;
    }

    public void SetDelay(float seconds, EchoTweenStartHandler handler)
    {
        delay = seconds;
        if (handler != null)
            onStart = handler;
    }

    public void SetOnStart(EchoTweenStartHandler handler)
    {
        onStart = handler;
    }

    public void SetOnComplete(EchoTweenCompleteHandler handler)
    {
        onComplete = handler;
    }

    public void SetOnUpdate(EchoTweenUpdateHandler handler)
    {
        onUpdate = handler;
    }

    public event EchoTweenStartHandler Started
    {
        add { onStart = (EchoTweenStartHandler)Delegate.Combine(onStart, value); }
        remove { onStart = (EchoTweenStartHandler)Delegate.Remove(onStart, value); }
    }

    public event EchoTweenCompleteHandler Completed
    {
        add { onComplete = (EchoTweenCompleteHandler)Delegate.Combine(onComplete, value); }
        remove { onComplete = (EchoTweenCompleteHandler)Delegate.Remove(onComplete, value); }
    }

    public event EchoTweenStepHandler Stepped
    {
        add { customStep = (EchoTweenStepHandler)Delegate.Combine(customStep, value); }
        remove { customStep = (EchoTweenStepHandler)Delegate.Remove(customStep, value); }
    }

    public event EchoTweenUpdateHandler Updated
    {
        add { onUpdate = (EchoTweenUpdateHandler)Delegate.Combine(onUpdate, value); }
        remove { onUpdate = (EchoTweenUpdateHandler)Delegate.Remove(onUpdate, value); }
    }

    public void UseAltOffsetSlot()
    {
        useAltOffsetSlot = 1;
    }

    public void SetDuration(float seconds)
    {
        duration = seconds;
    }

    public void SetFrameRate(float rate)
    {
        targetFrameRate = rate;
        if (Mathf.Approximately(frameRateChange, 0.0f))
            frameRate = rate;
    }

    public void SetFrameRateChange(float fraction)
    {
        frameRateChange = Mathf.Abs(targetFrameRate) * fraction;
    }

    // Queues the target's commit for the end of this frame's update, once however many tweens
    // change it.
    public void MarkTargetDirty()
    {
        EchoGameObject echo = target;
        if (echo == null || echo.queued)
            return;
        echo.queued = true;
        echo.nextDirty = null;
        if ((object)dirtyHead == null)
            dirtyHead = echo;
        else
            dirtyTail.nextDirty = echo;
        dirtyTail = echo;
    }

    // Factories: each hands out a free tween set up for its kind, or null when the pool is empty
    // and may not grow (or there is no pool yet, or the kind's target is missing).

    static EchoTween Take(int kind, EchoGameObject target, float duration)
    {
        if (poolId < 0 || (kind != 19 && kind != 20 && target == null))
            return null;
        EchoTween tween = Acquire(poolId) as EchoTween;
        if (tween == null)
            return null;
        tween.kind = kind;
        if (kind != 19)
            tween.target = target;
        if (kind != 2 && kind != 4 && kind != 20)
            tween.elapsed = 0.0f;
        tween.duration = duration;
        if (kind != 11 && kind != 15 && kind != 16 && kind != 17 && kind != 18 && kind != 19)
            tween.easeMode = 0;
        if (kind <= 5 || kind == 17 || kind == 18)
            tween.useAltOffsetSlot = 0;
        tween.finished = false;
        return tween;
    }

    public static EchoTween Scroll(EchoGameObject target, float vx, float vy, float vz, float vw, float duration)
    {
        EchoTween tween = Take(0, target, duration);
        if (tween == null)
            return null;
        tween.velocity = new Vector4(vx, vy, vz, vw);
        tween.direction = 1.0f;
        return tween;
    }

    public static EchoTween LerpOffsets(EchoGameObject target, Vector4 from, Vector4 to, int loops, float duration)
    {
        EchoTween tween = Take(1, target, duration);
        if (tween == null)
            return null;
        tween.offsetsA = from;
        tween.offsetsB = to;
        tween.loops = loops;
        return tween;
    }

    static EchoTween Atlas(int kind, EchoGameObject target, float cellWidth, float cellHeight, int columns, int first, int end,
                           float secondsPerFrame, int loops)
    {
        EchoTween tween = Take(kind, target, secondsPerFrame);
        if (tween == null)
            return null;
        tween.valueA = cellWidth;
        tween.valueB = cellHeight;
        tween.frameA = columns;
        tween.atlasFrame = first;
        tween.atlasFirst = first;
        tween.atlasEnd = end;
        // The first frame shows at the first update.
        tween.elapsed = secondsPerFrame + 1.0f;
        tween.direction = 1.0f;
        tween.loops = loops;
        return tween;
    }

    public static EchoTween AtlasFrames(EchoGameObject target, float cellWidth, float cellHeight, int columns, int first, int end,
                                        float secondsPerFrame, int loops)
    {
        return Atlas(2, target, cellWidth, cellHeight, columns, first, end, secondsPerFrame, loops);
    }

    public static EchoTween AtlasFramesAlt(EchoGameObject target, float cellWidth, float cellHeight, int columns, int first, int end,
                                           float secondsPerFrame, int loops)
    {
        return Atlas(4, target, cellWidth, cellHeight, columns, first, end, secondsPerFrame, loops);
    }

    public static EchoTween PlayFrames(EchoGameObject target, int first, int count, float framesPerSecond, int loops, float duration)
    {
        EchoTween tween = Take(3, target, duration);
        if (tween == null)
            return null;
        tween.currentFrame = tween.firstFrame = first;
        tween.lastFrame = first + count - 1;
        tween.frameRate = framesPerSecond;
        tween.targetFrameRate = Mathf.Abs(framesPerSecond);
        tween.frameRateChange = 0.0f;
        tween.loops = loops;
        return tween;
    }

    public static EchoTween RandomOffsets(EchoGameObject target, float duration)
    {
        EchoTween tween = Take(5, target, duration);
        if (tween != null)
            tween.velocity = Vector4.zero;
        return tween;
    }

    public static EchoTween LerpSlot9XY(EchoGameObject target, Vector2 from, Vector2 to, float duration)
    {
        EchoTween tween = Take(6, target, duration);
        if (tween == null)
            return null;
        tween.from2D = from;
        tween.to2D = to;
        return tween;
    }

    static EchoTween Flash(int kind, EchoGameObject target, float peak, float duration)
    {
        if (kind == 7 && target != null)
            target.SetActive(true);
        EchoTween tween = Take(kind, target, duration);
        if (tween == null)
            return null;
        tween.valueA = peak;
        tween.counter = 0;
        return tween;
    }

    public static EchoTween FlashOnce(EchoGameObject target, float peak, float duration)
    {
        return Flash(7, target, peak, duration);
    }

    public static EchoTween FlashRepeat(EchoGameObject target, float peak, float duration)
    {
        return Flash(8, target, peak, duration);
    }

    public static EchoTween FlashRandom(EchoGameObject target, float peak, float duration)
    {
        return Flash(9, target, peak, duration);
    }

    public static EchoTween PointFlicker(EchoGameObject target, int slot, Vector3 point, float from, float to, float duration)
    {
        if (target != null)
            target.SetPointSlotWorld(point, slot);
        EchoTween tween = Take(10, target, duration);
        if (tween == null)
            return null;
        tween.slotIndex = slot;
        tween.valueA = from;
        tween.valueB = to;
        return tween;
    }

    public static EchoTween JitterFloat(EchoGameObject target, float from, float to, float spread, float duration)
    {
        EchoTween tween = Take(11, target, duration);
        if (tween == null)
            return null;
        tween.valueA = from;
        tween.valueB = to;
        tween.valueC = spread;
        return tween;
    }

    public static EchoTween LerpVectorSlot(EchoGameObject target, Vector4 from, Vector4 to, float duration)
    {
        EchoTween tween = Take(12, target, duration);
        if (tween == null)
            return null;
        tween.vectorFrom = from;
        tween.vectorTo = to;
        return tween;
    }

    static EchoTween FloatPair(int kind, EchoGameObject target, float from, float to, float duration)
    {
        EchoTween tween = Take(kind, target, duration);
        if (tween == null)
            return null;
        tween.valueA = from;
        tween.valueB = to;
        return tween;
    }

    public static EchoTween LerpFloatSlot(EchoGameObject target, float from, float to, float duration)
    {
        return FloatPair(13, target, from, to, duration);
    }

    public static EchoTween LerpColorSlot(EchoGameObject target, Vector3 from, Vector3 to, float duration)
    {
        EchoTween tween = Take(14, target, duration);
        if (tween == null)
            return null;
        tween.colorFrom = new Vector4(from.x, from.y, from.z, 1.0f);
        tween.colorTo = new Vector4(to.x, to.y, to.z, 1.0f);
        return tween;
    }

    public static EchoTween LerpFloatSlot2(EchoGameObject target, float from, float to, float duration)
    {
        return FloatPair(15, target, from, to, duration);
    }

    public static EchoTween RandomFloatSlot2(EchoGameObject target, float duration)
    {
        return FloatPair(16, target, 0.0f, 1.0f, duration);
    }

    public static EchoTween FlickerOffsets(EchoGameObject target, Vector4 a, Vector4 b, float duration)
    {
        EchoTween tween = Take(17, target, duration);
        if (tween == null)
            return null;
        tween.offsetsA = a;
        tween.offsetsB = b;
        return tween;
    }

    public static EchoTween FlickerFrames(EchoGameObject target, int frameA, int frameB, float duration)
    {
        EchoTween tween = Take(18, target, duration);
        if (tween == null)
            return null;
        tween.frameA = frameA;
        tween.frameB = frameB;
        return tween;
    }

    public static EchoTween Shake(Transform moved, float amplitude, float duration)
    {
        if (moved == null)
            return null;
        EchoTween tween = Take(19, null, duration);
        if (tween == null)
            return null;
        tween.shakeTransform = moved;
        tween.startPosition = moved.position;
        tween.valueA = amplitude;
        return tween;
    }

    public static EchoTween Custom(EchoGameObject target, float startTime, float duration, EchoTweenStepHandler step)
    {
        EchoTween tween = Take(20, target, duration);
        if (tween == null)
            return null;
        tween.elapsed = startTime;
        tween.customStep = step != null ? step : tween.defaultStep;
        tween.SetEase(0, 1.0f, 1.0f, 0.0f);
        return tween;
    }

    // The eased form of a raw progress by ease mode.
    public static float Ease(int mode, float p, float frequency, float amplitude, float phase)
    {
        switch (mode)
        {
        case 1: return Mathf.Sin(phase + 2.0f * kPi * frequency * p) * amplitude;
        case 2: return p * p;
        case 3: return p * p * p;
        case 4: return Mathf.Sqrt(Mathf.Sqrt(Mathf.Sqrt(p)));
        default: return p;
        }
    }

    public override void UpdateNode()
    {
        float dt = Time.deltaTime;
        if (delay > 0.0f)
        {
            delay -= dt;
            if (delay >= 0.0f)
                return;
            // The delay ran out: the start handler runs once, and the tween goes on in this update.
            EchoTweenStartHandler start = onStart;
            onStart = defaultStart;
            start();
        }
        elapsed += dt;
        progress = stopRequested ? 1.0f : 0.0f;
        if (duration > 0.0f)
        {
            progress = elapsed / duration;
            if (stopRequested || progress > 1.0f)
                progress = 1.0f;
        }
        // Without a duration the eased value follows this tween's own progress.
        eased = Ease(easeMode, progress, easeFrequency, easeAmplitude, easePhase);
        if (reportProgress)
            onUpdate(progress, counter);
        ApplyKind(dt);
        if (stopRequested || finished)
            End();
    }

    // Back to the free list with every handler, the delay and the progress reports at their
    // defaults, then the completion handler: a later user of this tween never calls a former
    // owner, and a handler that starts a new tween may get this one, clean.
    void End()
    {
        bool stopped = stopRequested;
        EchoTweenCompleteHandler complete = onComplete;
        onComplete = defaultComplete;
        onStart = defaultStart;
        onUpdate = defaultUpdate;
        customStep = defaultStep;
        reportProgress = false;
        delay = 0.0f;
        stopRequested = false;
        finished = false;
        Release();
        complete(stopped);
    }

    void DoneAtOne()
    {
        if (progress >= 1.0f)
            finished = true;
    }

    void SetOffsets(Vector4 value)
    {
        offsets = target.SetTextureOffsets(value, useAltOffsetSlot == 1);
    }

    void CountLoop()
    {
        if (loops > 0 && --loops == 0)
            finished = true;
    }

    Vector2 AtlasCell(int frame)
    {
        return new Vector2((frame % frameA) * valueA, 1.0f - (frame / frameA) * valueB);
    }

    void AdvanceAtlas()
    {
        elapsed = 0.0f;
        atlasFrame += 1.0f;
        if (atlasFrame >= atlasEnd)
        {
            atlasFrame = atlasFirst;
            CountLoop();
        }
    }

    static bool EveryThirdFrame()
    {
        return framesCounter % 3 == 0;
    }

    void ApplyKind(float dt)
    {
        if (kind < 0 || kind >= KindCount)
            return;
        if (kind != 19 && kind != 20 && target == null)
        {
            // The object is gone: nothing is left to animate.
            finished = true;
            return;
        }
        bool touched;
        switch (kind)
        {
        case 3:
        case 18:
        case 19:
            ApplyFrameOrShakeKind(dt);
            touched = false;
            break;
        case 6:
        case 11:
        case 12:
        case 13:
        case 14:
        case 15:
        case 16:
            ApplySlotKind();
            touched = true;
            break;
        case 7:
        case 8:
        case 9:
        case 10:
            ApplyFlashKind();
            touched = true;
            break;
        case 20:
            finished = customStep(target, progress, eased, elapsed);
            touched = target != null;
            break;
        default:
            touched = ApplyOffsetKind(dt);
            break;
        }
        if (touched)
            MarkTargetDirty();
    }

    // Texture offsets: scrolling, blending between two, atlas cells (one or a blended pair), random
    // offsets and random flicker between two. Answers whether the target changed.
    bool ApplyOffsetKind(float dt)
    {
        switch (kind)
        {
        case 0:
            if (direction < 0.0f)
                offsets -= velocity * dt;
            else if (direction > 0.0f)
                offsets += velocity * dt;
            SetOffsets(offsets);
            DoneAtOne();
            return true;
        case 1:
            SetOffsets(Vector4.Lerp(offsetsA, offsetsB, progress));
            if (progress >= 1.0f)
            {
                elapsed = 0.0f;
                CountLoop();
            }
            return true;
        case 2:
        {
            if (progress < 1.0f)
                return false;
            Vector2 cell = AtlasCell((int)atlasFrame);
            SetOffsets(new Vector4(cell.x, cell.y, cell.x, cell.y));
            AdvanceAtlas();
            return true;
        }
        case 4:
            if (progress < 1.0f)
            {
                target.SetFloatSlot2(progress);
            }
            else
            {
                target.SetFloatSlot2(0.0f);
                int frame = (int)atlasFrame;
                atlasNext = frame + 1;
                if (atlasNext >= atlasEnd)
                    atlasNext = atlasFirst;
                Vector2 first = AtlasCell(frame), second = AtlasCell(atlasNext);
                SetOffsets(new Vector4(first.x, first.y, second.x, second.y));
                AdvanceAtlas();
            }
            return true;
        case 5:
            SetOffsets(new Vector4(Random.Range(0.0f, 1.0f), Random.Range(0.0f, 1.0f), Random.Range(0.0f, 1.0f), Random.Range(0.0f, 1.0f)));
            DoneAtOne();
            return true;
        case 17:
            if (elapsed < duration)
            {
                if (EveryThirdFrame())
                    SetOffsets(Random.Range(0, 100) < 50 ? offsetsA : offsetsB);
            }
            else
            {
                SetOffsets(offsetsB);
                finished = true;
            }
            return true;
        }
        return false;
    }

    // Frame animation, random frame flicker and the transform shake: they write the target
    // themselves and leave it unmarked.
    void ApplyFrameOrShakeKind(float dt)
    {
        switch (kind)
        {
        case 3:
            target.SetFrame((int)currentFrame);
            StepFrames(dt);
            DoneAtOne();
            return;
        case 18:
            if (elapsed < duration)
            {
                if (EveryThirdFrame())
                    target.SetFrame(Random.Range(0, 100) < 50 ? frameA : frameB);
            }
            else
            {
                target.SetFrame(frameB);
                finished = true;
            }
            return;
        case 19:
            if (shakeTransform == null)
            {
                finished = true;
                return;
            }
            if (progress < 1.0f)
            {
                valueB = Mathf.Lerp(valueA, 0.0f, eased);
                float a = valueB;
                shakeTransform.position = startPosition + new Vector3(Random.Range(-a, a), Random.Range(-a, a), Random.Range(-a, a));
            }
            else
            {
                shakeTransform.position = startPosition;
                finished = true;
            }
            return;
        }
    }

    // Flashes: one sine pulse, three ping-pong blinks then a pulse, random sparkles, a random
    // glow in one slot.
    void ApplyFlashKind()
    {
        switch (kind)
        {
        case 7:
            target.SetRendererEnabled(true, false);
            if (progress >= 1.0f)
            {
                target.SetFloatSlot1(0.0f);
                target.SetRendererEnabled(false, false);
                finished = true;
            }
            else
            {
                target.SetFloatSlot1(Mathf.Sin(kPi * progress) * valueA);
            }
            return;
        case 8:
            target.SetRendererEnabled(true, false);
            if (counter >= 0 && counter < 3)
            {
                float phase = elapsed / (duration * 0.2f);
                if (phase >= 1.0f)
                {
                    elapsed = 0.0f;
                    ++counter;
                }
                else
                {
                    target.SetFloatSlot1(Mathf.PingPong(phase, valueA));
                }
            }
            else if (progress >= 1.0f)
            {
                target.SetFloatSlot1(0.0f);
                target.SetRendererEnabled(false, false);
                target.SetActive(false);
                finished = true;
                counter = -1;
            }
            else
            {
                target.SetFloatSlot1(Mathf.Sin(kPi * progress) * valueA);
            }
            return;
        case 9:
            target.SetRendererEnabled(true, false);
            if (progress >= 1.0f)
            {
                target.SetFloatSlot1(0.0f);
                target.SetActive(false);
                target.SetRendererEnabled(false, false);
                finished = true;
                counter = -1;
            }
            else
            {
                if (Random.Range(0, 100) < 40 && counter == 0)
                    target.SetFloatSlot1(Mathf.Sin(kPi * progress) * valueA);
                else if (counter == 0)
                    target.SetFloatSlot1(0.0f);
                counter = (counter + 1) % 2;
            }
            return;
        case 10:
            target.SetRendererEnabled(true, false);
            if (progress >= 1.0f)
            {
                target.SetFloatSlotN(slotIndex, 0.0f);
                target.SetFloatSlot1(0.0f);
                target.ClearPointSlot(slotIndex);
                target.SetRendererEnabled(false, false);
                finished = true;
            }
            else
            {
                target.SetFloatSlotN(slotIndex, Mathf.Lerp(0.15f, 0.25f, Random.Range(0.0f, 1.0f)));
                target.SetFloatSlot1(Random.Range(valueA, valueB));
            }
            return;
        }
    }

    // Eased values written into the target's slots.
    void ApplySlotKind()
    {
        switch (kind)
        {
        case 6:
            if (progress >= 1.0f)
            {
                current2D = new Vector2(1.0f, 1.0f);
                finished = true;
            }
            else
            {
                current2D = Vector2.Lerp(from2D, to2D, eased);
            }
            target.SetSlot9XY(current2D.x, current2D.y);
            return;
        case 11:
            target.SetFloatSlotN(0, Mathf.Lerp(valueA, valueB, eased) + Random.Range(0.0f, valueC));
            DoneAtOne();
            return;
        case 12:
            target.SetVectorSlot3(Vector4.Lerp(vectorFrom, vectorTo, eased));
            DoneAtOne();
            return;
        case 13:
            target.SetFloatSlot1(Mathf.Lerp(valueA, valueB, eased));
            DoneAtOne();
            return;
        case 14:
            target.SetVectorSlot2(Vector4.Lerp(colorFrom, colorTo, eased));
            DoneAtOne();
            return;
        case 15:
            target.SetFloatSlot2(Mathf.Lerp(valueA, valueB, progress));
            DoneAtOne();
            return;
        case 16:
            if (EveryThirdFrame())
                target.SetFloatSlot2(Mathf.Lerp(valueA, valueB, Random.Range(0.0f, 1.0f)));
            DoneAtOne();
            return;
        }
    }

    // Frame animation of kind 3: the rate eases towards its target, the frame runs on and wraps
    // around the range, counting the loops.
    void StepFrames(float dt)
    {
        if (!Mathf.Approximately(frameRate, targetFrameRate))
        {
            float change = frameRateChange * dt;
            if (frameRate < targetFrameRate)
                frameRate = Mathf.Min(frameRate + change, targetFrameRate);
            else
                frameRate = Mathf.Max(frameRate - change, targetFrameRate);
        }
        currentFrame += frameRate * dt;
        bool wrapped = false;
        if (currentFrame > lastFrame)
        {
            currentFrame = firstFrame + (currentFrame - lastFrame + 1.0f);
            wrapped = true;
        }
        else if (currentFrame < firstFrame)
        {
            currentFrame = lastFrame - (firstFrame - currentFrame);
            wrapped = true;
        }
        if (wrapped)
            CountLoop();
    }
}
