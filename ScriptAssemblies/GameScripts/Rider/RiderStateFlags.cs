using OrbelEngine;

// How the bike touches the level, published as flags for the rider's other behaviours.
public partial class RiderState : MonoBehaviour
{
    bool m_Riding;
    bool m_Pedalling;
    bool m_Launched;
    bool m_FullyAirborne;
    bool m_TrickPlaying;
    bool m_SpinStarted;
    bool m_LaunchAnimating;
    bool m_FollowRiderYaw;
    bool m_FigureTurned;
    bool m_MovingUp;
    bool m_FrontWheelAirborne;
    bool m_RearWheelAirborne;
    bool m_FrontPointClear;
    bool m_RearPointClear;
    bool m_WheelieHeld;
    bool m_StoppieHeld;
    bool m_BalanceEnding;
    bool m_OverLayer18;
    bool m_BothOverLayer18;
    bool m_RearContactHeld;
    bool m_FrontContactHeld;
    bool m_BothContactHeld;
    bool m_RearPlatformConfirmed;
    bool m_FrontPlatformConfirmed;
    bool m_ContactExitWindow;
    bool m_Stopped;
    bool m_Crashed;
    bool m_Finished;
    bool m_BoostUsed;
    bool m_AlternateMode;
    float m_FigureTurnAngle;
    float m_FigureYaw;
    float m_Speed;
    Vector3 m_StartPosition;
    Vector3 m_BodyStartPosition;
    Vector3 m_Velocity;
    Vector3 m_PreviousVelocity;

    public bool riding { get { return m_Riding; } set { m_Riding = value; } }
    public bool pedalling { get { return m_Pedalling; } set { m_Pedalling = value; } }
    public bool launched { get { return m_Launched; } set { m_Launched = value; } }
    public bool fullyAirborne { get { return m_FullyAirborne; } set { m_FullyAirborne = value; } }
    public bool trickPlaying { get { return m_TrickPlaying; } set { m_TrickPlaying = value; } }
    public bool spinStarted { get { return m_SpinStarted; } set { m_SpinStarted = value; } }
    public bool launchAnimating { get { return m_LaunchAnimating; } set { m_LaunchAnimating = value; } }
    public bool followRiderYaw { get { return m_FollowRiderYaw; } set { m_FollowRiderYaw = value; } }
    public bool figureTurned { get { return m_FigureTurned; } set { m_FigureTurned = value; } }
    public bool movingUp { get { return m_MovingUp; } set { m_MovingUp = value; } }
    public bool frontWheelAirborne { get { return m_FrontWheelAirborne; } set { m_FrontWheelAirborne = value; } }
    public bool rearWheelAirborne { get { return m_RearWheelAirborne; } set { m_RearWheelAirborne = value; } }
    public bool frontPointClear { get { return m_FrontPointClear; } set { m_FrontPointClear = value; } }
    public bool rearPointClear { get { return m_RearPointClear; } set { m_RearPointClear = value; } }
    public bool wheelieHeld { get { return m_WheelieHeld; } set { m_WheelieHeld = value; } }
    public bool stoppieHeld { get { return m_StoppieHeld; } set { m_StoppieHeld = value; } }
    public bool balanceEnding { get { return m_BalanceEnding; } set { m_BalanceEnding = value; } }
    public bool overLayer18 { get { return m_OverLayer18; } set { m_OverLayer18 = value; } }
    public bool bothOverLayer18 { get { return m_BothOverLayer18; } set { m_BothOverLayer18 = value; } }
    public bool rearContactHeld { get { return m_RearContactHeld; } set { m_RearContactHeld = value; } }
    public bool frontContactHeld { get { return m_FrontContactHeld; } set { m_FrontContactHeld = value; } }
    public bool bothContactHeld { get { return m_BothContactHeld; } set { m_BothContactHeld = value; } }
    public bool rearPlatformConfirmed { get { return m_RearPlatformConfirmed; } set { m_RearPlatformConfirmed = value; } }
    public bool frontPlatformConfirmed { get { return m_FrontPlatformConfirmed; } set { m_FrontPlatformConfirmed = value; } }
    public bool contactExitWindow { get { return m_ContactExitWindow; } set { m_ContactExitWindow = value; } }
    public bool stopped { get { return m_Stopped; } set { m_Stopped = value; } }
    public bool crashed { get { return m_Crashed; } set { m_Crashed = value; } }
    public bool finished { get { return m_Finished; } set { m_Finished = value; } }
    public bool boostUsed { get { return m_BoostUsed; } set { m_BoostUsed = value; } }
    public bool alternateMode { get { return m_AlternateMode; } set { m_AlternateMode = value; } }
    public float figureTurnAngle { get { return m_FigureTurnAngle; } set { m_FigureTurnAngle = value; } }
    public float figureYaw { get { return m_FigureYaw; } set { m_FigureYaw = value; } }
    public float speed { get { return m_Speed; } set { m_Speed = value; } }
    public Vector3 startPosition { get { return m_StartPosition; } set { m_StartPosition = value; } }
    public Vector3 bodyStartPosition { get { return m_BodyStartPosition; } set { m_BodyStartPosition = value; } }
    public Vector3 velocity { get { return m_Velocity; } set { m_Velocity = value; } }
    public Vector3 previousVelocity { get { return m_PreviousVelocity; } set { m_PreviousVelocity = value; } }
}
