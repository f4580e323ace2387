#pragma once

/// The engine's clocks, in seconds. They follow the machine's until UseVirtualClock is called.
namespace Engine::Time {

/// Game time, which the time scale stretches and stops. Inside a fixed step, these two are the step's.
float Now();
float DeltaTime();
double PreciseNow();

/// As of the start of the frame, whatever the time scale.
float UnscaledNow();
float UnscaledDeltaTime();

/// Real time, which also moves within a frame unless the clock is virtual.
double RealtimeSinceStartup();
/// The device's clock, since 1970. Any thread may ask.
double UtcNow();

int FrameCount();

/// The same clocks counted from the level's start: game time (a fixed step's inside one), the same unscaled, and real
/// time. A level's rules time themselves by these, so that what happens in it depends only on what happened since it
/// began, not on how long the game ran before: their values repeat exactly from level to level, where a time since
/// start-up would round differently at every start.
float LevelNow();
double PreciseLevelNow();
float LevelUnscaledNow();
double LevelRealtime();
/// Zeroes the level's clocks, and has the fixed steps fall due from now on as they did at start-up.
void StartLevelClocks();

float TimeScale();
void SetTimeScale(float scale);
float FixedDeltaTime();
void SetFixedDeltaTime(float seconds);
/// The most game time that one frame may cover, before the time scale. A third of a second at first.
void SetMaximumDeltaTime(float seconds);

/// Zeroes every clock and sets the device's to `utcNow`. From here on, time moves only by frames and by Skip.
void UseVirtualClock(double utcNow);
bool IsVirtual();
/// Lets real time pass without a frame, as it does while the game is in the background.
void Skip(double seconds);

// The frame's own calls.
void BeginFrame(double realDeltaTime);
/// Enters the next fixed step if one is due; otherwise returns to frame time.
bool NextFixedStep();

}  // namespace Engine::Time
