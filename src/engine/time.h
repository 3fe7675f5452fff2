#pragma once
// The frame clock. Game code reads time only from here.

#include <cstdint>

namespace engine {

class Time {
 public:
  // Scaled by timeScale.
  float deltaTime() const { return static_cast<float>(deltaTime_); }
  float unscaledDeltaTime() const { return static_cast<float>(unscaledDeltaTime_); }
  float time() const { return static_cast<float>(time_); }
  double timeAsDouble() const { return time_; }
  float unscaledTime() const { return static_cast<float>(unscaledTime_); }
  double unscaledTimeAsDouble() const { return unscaledTime_; }
  // Seconds of (unscaled) frame time since the engine started; in fixed-step mode it grows by
  // the fixed step every frame like everything else.
  float realtimeSinceStartup() const { return static_cast<float>(unscaledTime_); }
  // 1 during the first frame.
  std::int64_t frameCount() const { return frameCount_; }

  float timeScale() const { return static_cast<float>(timeScale_); }
  void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }

  // The frame rate the app loop paces to in wall-clock mode (default 30); <= 0 means as fast
  // as possible.
  int targetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

  bool fixedStep() const { return fixedDeltaTime_ > 0; }
  double fixedDeltaTime() const { return fixedDeltaTime_; }
  // Longest step one wall-clock frame may take (a stall does not fast-forward the game).
  double maximumDeltaTime() const { return maximumDeltaTime_; }
  void SetMaximumDeltaTime(double seconds) { maximumDeltaTime_ = seconds; }

  // Called by the Engine once per frame: in fixed-step mode wallSeconds is ignored.
  void BeginFrame(double wallSeconds);
  void SetFixedDeltaTime(double seconds) { fixedDeltaTime_ = seconds > 0 ? seconds : 0; }

 private:
  double deltaTime_ = 0;
  double unscaledDeltaTime_ = 0;
  double time_ = 0;
  double unscaledTime_ = 0;
  double timeScale_ = 1;
  double fixedDeltaTime_ = 0;
  double maximumDeltaTime_ = 1.0 / 3.0;
  double lastWallSeconds_ = 0;
  bool hasWallSeconds_ = false;
  std::int64_t frameCount_ = 0;
  int targetFrameRate_ = 30;
};

}  // namespace engine
