#pragma once
// Runs the routines of every component: once per frame in the order they were started, plus
// the end-of-frame phase. Owned by the Engine; components reach it through their methods.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/routine.h"

namespace engine {

class Component;
class Time;

// One started routine. What the scheduler reads and writes every frame (the handles, the flags
// and the wait) fills the first cache line; the name and the id are only read to stop one.
struct alignas(64) RoutineEntry {
  Routine::Handle root;
  bool stopped = false;
  int executing = 0;  // > 0 while one of its frames is running (stop is then deferred)
  RoutineState state;
  std::uint64_t id = 0;
  Component* owner = nullptr;
  std::string name;  // empty for anonymous routines
};

class RoutineScheduler {
 public:
  explicit RoutineScheduler(const Time& time) : time_(time) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  RoutineHandle Start(Component& owner, const std::string& name, Routine routine);
  void Stop(Component& owner, const std::string& name);
  void Stop(Component& owner, RoutineHandle handle);
  void StopAll(Component& owner);
  bool IsRunning(const Component& owner, const std::string& name) const;
  bool IsRunning(const Component& owner, RoutineHandle handle) const;

  // Resumes every routine whose wait is over (not the end-of-frame ones).
  void ResumeTimed();
  // Resumes the routines waiting for the end of this frame.
  void ResumeEndOfFrame();
  int runningCount() const;
  // Seconds of wall time until some routine must run again: 0 when one waits for the next
  // frame, the end of a frame or a condition (those are looked at every frame), infinity when
  // none runs. Scaled waits are turned into wall time with the current time scale.
  double SecondsUntilNextDue() const;
  void StopEverything();

 private:
  bool IsDue(const RoutineEntry& entry, std::int64_t frame) const;
  bool WaitConditionHolds(const RoutineEntry& entry) const;
  void Resume(RoutineEntry& entry);
  void AfterStep(RoutineEntry& entry);
  void Finish(RoutineEntry& entry);
  void Compact();

  const Time& time_;
  std::vector<std::unique_ptr<RoutineEntry>> entries_;  // start order
  std::uint64_t nextId_ = 1;
  std::uint64_t tick_ = 1;
  int iterating_ = 0;
  // At least as many as the routines waiting for the end of the frame (stopped ones may still
  // be counted), so that frames in which nobody waits for it skip the walk.
  int endOfFrameWaits_ = 0;
  bool needsCompact_ = false;
};

}  // namespace engine
