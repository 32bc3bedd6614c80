using System;
using System.Runtime.InteropServices;
using NUnit.Framework;
using OrbelEngine;

namespace OrbelEngine.Tests
{
    // The script input classes over the platform's input, fed frame by frame from scripted input
    // files on a 480 x 320 point view of the host's 960 x 640 screen (two pixels a point, y up).
    [TestFixture]
    public class InputTests
    {
        static void Play(string input)
        {
            Assert.AreEqual("", NativeInput.Play(input));
        }

        [Test]
        public void TheSensorObjectsAreMadeOnceAndKept()
        {
            Assert.AreSame(Input.gyro, Input.gyro);
            Assert.AreSame(Input.location, Input.location);
            Assert.AreSame(Input.compass, Input.compass);
            Assert.AreNotSame(Input.location, new LocationService());
        }

        [Test]
        public void TouchesFollowTheInputFileFrameByFrame()
        {
            Play("frame 0 touch 0 began 50 300\n" +
                 "frame 0 touch 3 began 400 20 2\n" +
                 "frame 1 touch 0 moved 60 290\n" +
                 "frame 2 touch 0 ended 60 290\n" +
                 "frame 2 touch 3 canceled 400 20 2\n");
            Assert.AreEqual(0, Input.touches.Length, "nothing before the first frame");

            // Each row: the frame's touches as "finger phase x,y taps", in record order; fingers are
            // numbered by the records they take, not by the file's finger numbers.
            string[] frames = {
                "0 Began 100,40 1|1 Began 800,600 2",
                "0 Moved 120,60 1|1 Stationary 800,600 2",
                "0 Ended 120,60 1|1 Canceled 800,600 2",
                "",
            };
            for (int f = 0; f < frames.Length; ++f)
            {
                NativeInput.StepFrame();
                Touch[] touches = Input.touches;
                Assert.AreEqual(Input.touchCount, touches.Length, "frame " + f);
                string[] seen = new string[touches.Length];
                for (int i = 0; i < touches.Length; ++i)
                {
                    Touch t = touches[i];
                    seen[i] = t.fingerId + " " + t.phase + " " + t.position.x + "," + t.position.y + " " + t.tapCount;
                    Assert.AreEqual(t.position, Input.GetTouch(i).position, "frame " + f + " touch " + i);
                }
                Assert.AreEqual(frames[f], string.Join("|", seen), "frame " + f);
            }
        }

        [Test]
        public void AMovedTouchCarriesItsMovementAndRawPosition()
        {
            Play("frame 0 touch 1 began 10 10\n" +
                 "frame 1 touch 1 moved 15 5\n");
            NativeInput.StepFrame();
            NativeInput.StepFrame();
            Touch t = Input.touches[0];
            Assert.AreEqual(TouchPhase.Moved, t.phase);
            Assert.AreEqual(new Vector2(10f, 10f), t.deltaPosition, "five points right and up, two pixels a point");
            Assert.AreEqual(new Vector2(15f, 5f), t.rawPosition, "view points as the platform gave them");
            Assert.AreEqual(0.02f, t.deltaTime, 1e-6f, "one frame of the file");
        }

        [Test]
        public void AccelerationEventsFollowTheInputFile()
        {
            Play("frame 0 accel 0.5 -1 0\n" +
                 "frame 1 accel 0 0 -1\n" +
                 "frame 1 accel 0.25 0.5 -0.75\n");
            Assert.AreEqual(0, Input.accelerationEvents.Length);
            NativeInput.StepFrame();
            AccelerationEvent[] first = Input.accelerationEvents;
            Assert.AreEqual(1, first.Length);
            Assert.AreEqual(new Vector3(0.5f, -1f, 0f), first[0].acceleration);
            Assert.AreEqual(new Vector3(0.5f, -1f, 0f), Input.acceleration);

            NativeInput.StepFrame();
            AccelerationEvent[] second = Input.accelerationEvents;
            Assert.AreEqual(2, second.Length, "the frame's two samples, not the last frame's");
            Assert.AreEqual(new Vector3(0f, 0f, -1f), second[0].acceleration);
            Assert.AreEqual(new Vector3(0.25f, 0.5f, -0.75f), second[1].acceleration);
            Assert.AreEqual(0.02f, second[0].deltaTime, 1e-6f, "a frame after the first sample");
            Assert.AreEqual(second[1].acceleration, Input.GetAccelerationEvent(1).acceleration);
            Assert.AreEqual(second[1].acceleration, Input.acceleration, "the newest sample");
        }

        [Test]
        public void IndexesOutsideTheFramesRecordsRaise()
        {
            Play("frame 0 touch 0 began 10 10\n");
            NativeInput.StepFrame();
            foreach (int index in new[] { -1, 1, int.MaxValue })
            {
                Assert.Throws<OrbelException>(() => Input.GetTouch(index), "touch " + index);
                Assert.Throws<OrbelException>(() => Input.GetAccelerationEvent(index), "sample " + index);
            }
        }

        // Each row: the record, the managed type, its fields in declaration order.
        static readonly object[][] kLayouts = {
            new object[] { "Touch", typeof(Touch), new[] { "m_FingerId", "m_Position", "m_RawPosition", "m_PositionDelta", "m_TimeDelta", "m_TapCount", "m_Phase" } },
            new object[] { "AccelerationEvent", typeof(AccelerationEvent), new[] { "m_Acceleration", "m_TimeDelta" } },
            new object[] { "LocationInfo", typeof(LocationInfo), new[] { "m_Timestamp", "m_Latitude", "m_Longitude", "m_Altitude", "m_HorizontalAccuracy", "m_VerticalAccuracy" } },
        };

        [Test]
        public void ValueTypesLayOutAsTheNativeRecords()
        {
            foreach (object[] row in kLayouts)
            {
                Type type = (Type)row[1];
                string managed = Marshal.SizeOf(type).ToString();
                foreach (string field in (string[])row[2])
                    managed += " " + Marshal.OffsetOf(type, field).ToInt32();
                Assert.AreEqual(NativeInput.NativeLayout((string)row[0]), managed, (string)row[0]);
            }
            // The double of a reading aligns to 8 here: five floats after it round up to 32 bytes.
            Assert.AreEqual(32, Marshal.SizeOf(typeof(LocationInfo)));
            Assert.AreEqual(40, Marshal.SizeOf(typeof(Touch)));
            Assert.AreEqual(16, Marshal.SizeOf(typeof(AccelerationEvent)));
        }

        [Test]
        public void LocationStartFillsInTenMetres()
        {
            string[][] cases = {
                new[] { "", "10 10" },
                new[] { "25", "25 10" },
                new[] { "5 1", "5 1" },
            };
            foreach (string[] c in cases)
            {
                Play("");
                string[] args = c[0].Length == 0 ? new string[0] : c[0].Split(' ');
                if (args.Length == 0)
                    Input.location.Start();
                else if (args.Length == 1)
                    Input.location.Start(float.Parse(args[0]));
                else
                    Input.location.Start(float.Parse(args[0]), float.Parse(args[1]));
                Assert.AreEqual(c[1], NativeInput.LocationSettings(), "Start(" + c[0] + ")");
                Assert.AreEqual(LocationServiceStatus.Initializing, Input.location.status);
            }
        }

        [Test]
        public void LocationReadingsReachLastData()
        {
            Play("frame 1 location 52.5 13.25 34 5 8 1700000002.5\n");
            Input.location.Start();
            NativeInput.StepFrame();
            NativeInput.StepFrame();
            LocationInfo info = Input.location.lastData;
            Assert.AreEqual(LocationServiceStatus.Running, Input.location.status);
            Assert.AreEqual(new double[] { 1700000002.5, 52.5, 13.25, 34, 5, 8 },
                            new double[] { info.timestamp, info.latitude, info.longitude, info.altitude, info.horizontalAccuracy, info.verticalAccuracy });
            Input.location.Stop();
        }

        [Test]
        public void CompassHeadingsThroughNoObjectRaise()
        {
            Compass none = null;
            Assert.Throws<NullReferenceException>(() => { float f = none.magneticHeading; });
            Assert.Throws<NullReferenceException>(() => { float f = none.trueHeading; });
            Assert.Throws<NullReferenceException>(() => { float f = none.headingAccuracy; });
        }

        [Test]
        public void TrackedDevicesStayAtTheOrigin()
        {
            foreach (int device in new[] { 0, 1, -7 })
            {
                Assert.AreEqual(new Quaternion(0f, 0f, 0f, 1f), Input.GetDeviceRotation(device));
                Assert.AreEqual(new Vector3(0f, 0f, 0f), Input.GetDevicePosition(device));
            }
        }

        [Test]
        public void KeysByCodeAndNameAgree()
        {
            // No key is down in the host; a bad code or name raises whichever way it is asked.
            Assert.IsFalse(Input.GetKey(KeyCode.Space));
            Assert.IsFalse(Input.GetKeyDown("left shift"));
            Assert.AreEqual(304, (int)KeyCode.LeftShift);
            Assert.AreEqual(329, (int)KeyCode.Mouse6);
            Assert.AreEqual(569, (int)KeyCode.Joystick11Button19);
            Assert.Throws<OrbelException>(() => Input.GetKeyUp((KeyCode)570));
            Assert.Throws<OrbelException>(() => Input.GetKey("Space"));
        }

        [Test]
        public void TheCompositionCursorKeepsWhatIsSet()
        {
            Input.compositionCursorPos = new Vector2(12.5f, -3f);
            Assert.AreEqual(new Vector2(12.5f, -3f), Input.compositionCursorPos);
            Input.compositionCursorPos = Vector2.zero;
        }
    }
}
