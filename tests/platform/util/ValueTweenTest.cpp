/*
 * Checks the easing curves at fixed points and the life of a tween from Start through Advance,
 * Pause, Resume and Stop. Time moves only through Advance, so the tests need no clock and the
 * expected values can be worked out by hand.
 */
#include <gtest/gtest.h>

#include "platform/util/ValueTween.h"

using namespace deckstar;

TEST(ValueTween, CurvesAtKnownPoints) {
    struct Case { Easing Curve; float T; float Expected; };
    // CubicIn is t^3 and CubicOut is 1 - (1 - t)^3. CubicInOut joins two halves: 4 * 0.25^3 =
    // 0.0625 at 0.25, and by symmetry 1 - 0.0625 = 0.9375 at 0.75.
    const Case cases[] = {
        {Easing::Linear, 0.25f, 0.25f},     {Easing::CubicIn, 0.5f, 0.125f},
        {Easing::CubicOut, 0.5f, 0.875f},   {Easing::CubicInOut, 0.25f, 0.0625f},
        {Easing::CubicInOut, 0.5f, 0.5f},   {Easing::CubicInOut, 0.75f, 0.9375f},
        {Easing::CubicIn, 0.0f, 0.0f},      {Easing::CubicOut, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Curve));
        EXPECT_NEAR(Ease(c.Curve, c.T), c.Expected, 1e-6f);
        // The tween applies the curve to start + (end - start) * curve.
        FloatTween tween;
        tween.Start(10.0f, 30.0f, 2.0f, c.Curve);
        // The duration is 2, so advancing by T * 2 puts the tween at progress T.
        tween.Advance(c.T * 2.0f);
        EXPECT_NEAR(tween.Value(), 10.0f + 20.0f * c.Expected, 1e-4f);
    }
}

TEST(ValueTween, NewTweenIsStoppedStartRuns) {
    FloatTween tween;
    EXPECT_EQ(tween.State(), TweenState::Stopped);
    tween.Advance(1.0f);
    EXPECT_EQ(tween.Elapsed(), 0.0f);
    tween.Start(1.0f, 2.0f, 1.0f);
    EXPECT_TRUE(tween.IsRunning());
    EXPECT_EQ(tween.Elapsed(), 0.0f);
    EXPECT_EQ(tween.Value(), 1.0f);
}

TEST(ValueTween, ReachingTheDurationStopsWithElapsedClamped) {
    Vector3Tween tween;
    tween.Start({0, 0, 0}, {2, 4, -6}, 1.0f, Easing::Linear);
    tween.Advance(0.6f);
    EXPECT_TRUE(tween.IsRunning());
    // 0.6 + 0.6 passes the duration of 1, so Elapsed is cut to 1 and the value lands exactly on
    // the end.
    tween.Advance(0.6f);
    EXPECT_EQ(tween.State(), TweenState::Stopped);
    EXPECT_FLOAT_EQ(tween.Elapsed(), 1.0f);
    EXPECT_EQ(tween.Value(), (Vector3{2, 4, -6}));
    // Restarting from a stopped tween begins again at zero.
    tween.Start({1, 1, 1}, {1, 1, 1}, 0.5f);
    EXPECT_EQ(tween.Elapsed(), 0.0f);
    EXPECT_TRUE(tween.IsRunning());
}

TEST(ValueTween, PauseResumeAndStopAsIs) {
    FloatTween tween;
    tween.Start(0.0f, 10.0f, 4.0f);
    tween.Advance(1.0f);
    tween.Pause();
    tween.Advance(1.0f);
    EXPECT_EQ(tween.State(), TweenState::Paused);
    EXPECT_FLOAT_EQ(tween.Value(), 2.5f);
    tween.Resume();
    tween.Advance(1.0f);
    // The second spent paused does not count: 2 of 4 seconds have run, giving 5.
    EXPECT_FLOAT_EQ(tween.Value(), 5.0f);
    tween.Stop();
    tween.Advance(1.0f);
    tween.Resume();  // only a paused tween resumes
    EXPECT_EQ(tween.State(), TweenState::Stopped);
    EXPECT_FLOAT_EQ(tween.Value(), 5.0f);
}

TEST(ValueTween, ZeroDurationEndsAtTheEndValue) {
    FloatTween tween;
    tween.Start(3.0f, 8.0f, 0.0f, Easing::CubicIn);
    // Holds before any Advance, so a zero duration must not lead to dividing zero by zero.
    EXPECT_EQ(tween.Value(), 8.0f);
    tween.Advance(0.0f);
    EXPECT_EQ(tween.State(), TweenState::Stopped);
    EXPECT_EQ(tween.Value(), 8.0f);
    EXPECT_EQ(tween.Elapsed(), 0.0f);
}
