/*
 * Steps coroutines for components, from their first run to the destruction of their frames. Start
 * runs a routine at once up to its first wait; ResumeTimed and ResumeEndOfFrame then walk entries_
 * and step those that are due. A step goes through Resume and then AfterStep, which either
 * finishes the routine or records when its wait began. entries_ owns the entries while each
 * component's routines_ holds raw pointers to them, so Finish unlinks an entry first and Compact
 * frees it later, when no walk is running.
 */
#include "engine/routine_scheduler.h"

#include <algorithm>
#include <limits>

#include "engine/callback_guard.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/time.h"

namespace engine {
namespace {
constexpr double kTimeSlack = 1e-6;  // frame steps add up in binary; 0.1 * 3 is not 0.3
}  // namespace

RoutineScheduler::~RoutineScheduler() { StopEverything(); }

RoutineHandle RoutineScheduler::Start(Component& owner, const std::string& name, Routine routine) {
  GameObject* go = owner.gameObject();
  if (!go || !go->activeInHierarchy() || owner.isPendingDestroy() || go->isPendingDestroy()) {
    Log::Warning("Routine '{}' not started: '{}' is not active", name.empty() ? "(anonymous)" : name,
                 go ? go->name() : std::string("(none)"));
    return {};
  }
  // A named routine replaces a running one of the same name on this owner; anonymous ones can run
  // side by side. This comes before the new entry is linked, or the new routine would stop itself.
  if (!name.empty()) Stop(owner, name);
  Routine::Handle handle = routine.Release();
  if (!handle) return {};

  // Entries are allocated one by one so that their addresses, held by the owner and by the
  // coroutine's promise, stay valid when entries_ grows.
  auto owned = std::make_unique<RoutineEntry>();
  RoutineEntry* entry = owned.get();
  entry->id = nextId_++;
  entry->owner = &owner;
  entry->name = name;
  entry->root = handle;
  entry->state.leaf = handle;
  handle.promise().state = &entry->state;
  // Both lists know the entry before its first step, so code running in that step can already find
  // and stop it.
  entries_.push_back(std::move(owned));
  owner.routines_.push_back(entry);

  RoutineHandle result{entry->id};
  Resume(*entry);
  // Ended before its first wait (or stopped meanwhile): nothing left to name.
  if (!entry->root || entry->stopped) return {};
  return result;
}

// Resume and AfterStep run once per routine and frame; kept inline in the frame walk.
inline void RoutineScheduler::Resume(RoutineEntry& entry) {
  // While this is above zero, Finish only marks the entry, because destroying a coroutine that is
  // not suspended is undefined behaviour. It drops before AfterStep, which may have to destroy the
  // frame.
  ++entry.executing;
  entry.state.wait = RoutineWait::None;
  // The innermost awaited routine is resumed, not the root, so a nested routine continues where it
  // paused.
  std::coroutine_handle<> leaf = entry.state.leaf;
  leaf.resume();
  --entry.executing;
  AfterStep(entry);
}

inline void RoutineScheduler::AfterStep(RoutineEntry& entry) {
  RoutineState& state = entry.state;
  if (state.failed) [[unlikely]] {
    Log::Error("Routine '{}' of '{}' stopped by an error: {}", entry.name.empty() ? "(anonymous)" : entry.name,
               entry.owner ? entry.owner->name() : std::string("(gone)"), state.error);
  }
  if (entry.stopped || state.done) {
    Finish(entry);
    return;
  }
  // The frame number holds a routine back until a later frame, even after a wait of 0 seconds. The
  // tick does the same for end-of-frame waits, but tells apart the phases within one frame.
  state.waitFrame = time_.frameCount();
  state.waitTick = tick_;
  switch (state.wait) {
    case RoutineWait::Seconds: state.resumeAt = time_.timeAsDouble() + state.waitSeconds; break;
    case RoutineWait::RealSeconds: state.resumeAt = time_.unscaledTimeAsDouble() + state.waitSeconds; break;
    case RoutineWait::EndOfFrame: ++endOfFrameWaits_; break;
    default: break;
  }
}

void RoutineScheduler::Finish(RoutineEntry& entry) {
  entry.stopped = true;
  // A second call finds no root and does nothing, so stopping twice destroys the frame once.
  if (entry.executing > 0 || !entry.root) return;  // ends when its running step returns
  if (entry.owner) {
    auto& mine = entry.owner->routines_;
    mine.erase(std::remove(mine.begin(), mine.end(), &entry), mine.end());
    entry.owner = nullptr;
  }
  Routine::Handle root = entry.root;
  // Cleared before the destroy call, since destructors of the coroutine's locals may call back
  // into the scheduler and must find this entry already ended.
  entry.root = nullptr;
  needsCompact_ = true;
  // Destroying the outermost frame destroys every routine it awaits.
  root.destroy();
}

void RoutineScheduler::Stop(Component& owner, const std::string& name) {
  // Finish erases from owner.routines_, so the loop walks a copy. The copied pointers stay valid
  // because Finish leaves the entry itself in entries_.
  std::vector<RoutineEntry*> mine = owner.routines_;
  for (RoutineEntry* entry : mine) {
    if (entry->name == name) Finish(*entry);
  }
}

void RoutineScheduler::Stop(Component& owner, RoutineHandle handle) {
  std::vector<RoutineEntry*> mine = owner.routines_;
  for (RoutineEntry* entry : mine) {
    if (entry->id == handle.id) Finish(*entry);
  }
}

void RoutineScheduler::StopAll(Component& owner) {
  if (owner.routines_.empty()) return;
  std::vector<RoutineEntry*> mine = owner.routines_;
  for (RoutineEntry* entry : mine) Finish(*entry);
}

bool RoutineScheduler::IsRunning(const Component& owner, const std::string& name) const {
  // A routine that was stopped during its own step is still in the list until the step returns,
  // but no longer counts as running.
  return std::any_of(owner.routines_.begin(), owner.routines_.end(),
                     [&](const RoutineEntry* e) { return !e->stopped && e->name == name; });
}

bool RoutineScheduler::IsRunning(const Component& owner, RoutineHandle handle) const {
  return std::any_of(owner.routines_.begin(), owner.routines_.end(),
                     [&](const RoutineEntry* e) { return !e->stopped && e->id == handle.id; });
}

bool RoutineScheduler::WaitConditionHolds(const RoutineEntry& entry) const {
  const RoutineState& s = entry.state;
  // A missing predicate counts as true: Until then resumes, While goes on waiting.
  bool holds = true;
  GuardedCall("Routine wait condition", entry.owner ? entry.owner->name() : std::string(),
              [&] { holds = !s.predicate || s.predicate(); });
  return s.wait == RoutineWait::Until ? holds : !holds;
}

inline bool RoutineScheduler::IsDue(const RoutineEntry& entry, std::int64_t frame) const {
  const RoutineState& s = entry.state;
  if (frame <= s.waitFrame) return false;
  switch (s.wait) {
    case RoutineWait::NextFrame: return true;
    // With resumeAt 2.0, a clock at 1.9999995 is already due, so a rounding error does not cost
    // the routine an extra frame.
    case RoutineWait::Seconds: return time_.timeAsDouble() + kTimeSlack >= s.resumeAt;
    case RoutineWait::RealSeconds: return time_.unscaledTimeAsDouble() + kTimeSlack >= s.resumeAt;
    case RoutineWait::Until:
    case RoutineWait::While: return WaitConditionHolds(entry);
    case RoutineWait::EndOfFrame:
    case RoutineWait::None: return false;
  }
  return false;
}

void RoutineScheduler::ResumeTimed() {
  ++tick_;
  // Keeps Compact from erasing entries and shifting the indices under this loop, even if a resumed
  // routine ends others.
  ++iterating_;
  // The frame does not move while its routines run.
  const std::int64_t frame = time_.frameCount();
  // By index: routines started meanwhile are appended and wait at least a frame.
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    RoutineEntry* entry = entries_[i].get();
    if (!entry->root || entry->stopped || entry->executing > 0) continue;
    if (IsDue(*entry, frame)) Resume(*entry);
  }
  --iterating_;
  Compact();
}

void RoutineScheduler::ResumeEndOfFrame() {
  // Waits begun before this phase carry a smaller tick, those begun during it an equal one. If the
  // timed phase made tick_ 2 and a routine waits there, this phase is 3 and resumes it; waiting
  // again stamps 3, which holds it until the next end-of-frame phase.
  std::uint64_t phase = ++tick_;
  if (endOfFrameWaits_ == 0) {
    Compact();
    return;
  }
  // Counted afresh below: those resumed count again through AfterStep when they wait once more,
  // those left waiting (started in this phase, or running a step right now) are counted here.
  endOfFrameWaits_ = 0;
  ++iterating_;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    RoutineEntry* entry = entries_[i].get();
    if (!entry->root || entry->stopped) continue;
    if (entry->executing > 0 || entry->state.wait != RoutineWait::EndOfFrame) continue;
    if (entry->state.waitTick < phase) {
      Resume(*entry);
    } else {
      ++endOfFrameWaits_;
    }
  }
  --iterating_;
  Compact();
}

void RoutineScheduler::Compact() {
  if (!needsCompact_ || iterating_ > 0) return;
  // Keeps the remaining entries in their start order, which is the order the walks resume them in.
  std::erase_if(entries_, [](const std::unique_ptr<RoutineEntry>& e) { return !e->root && e->executing == 0; });
  needsCompact_ = false;
}

int RoutineScheduler::runningCount() const {
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                        [](const auto& e) { return e->root && !e->stopped; }));
}

double RoutineScheduler::SecondsUntilNextDue() const {
  double soonest = std::numeric_limits<double>::infinity();
  const double scale = time_.timeScale();
  for (const auto& entry : entries_) {
    if (!entry->root || entry->stopped) continue;
    const RoutineState& s = entry->state;
    switch (s.wait) {
      case RoutineWait::Seconds:
        // Frozen game time never brings a scaled wait closer.
        if (scale > 0) soonest = std::min(soonest, (s.resumeAt - time_.timeAsDouble()) / scale);
        break;
      case RoutineWait::RealSeconds:
        soonest = std::min(soonest, s.resumeAt - time_.unscaledTimeAsDouble());
        break;
      case RoutineWait::None: break;  // running right now: it waits on something once it returns
      // The other waits need a look every frame, and nothing can be sooner than 0, so the search
      // ends here.
      default: return 0;
    }
  }
  // An overdue wait would give a negative number; infinity passes through unchanged.
  return std::max(0.0, soonest);
}

void RoutineScheduler::StopEverything() {
  // Components outlive this call with raw pointers to the entries, so each entry leaves its
  // owner's list before it can be freed.
  for (auto& entry : entries_) {
    if (entry->owner) {
      auto& mine = entry->owner->routines_;
      mine.erase(std::remove(mine.begin(), mine.end(), entry.get()), mine.end());
      entry->owner = nullptr;
    }
    if (entry->root && entry->executing == 0) {
      Routine::Handle root = entry->root;
      entry->root = nullptr;
      root.destroy();
    }
  }
  // A walk in progress still indexes entries_, so the entries then stay; the null root of a
  // destroyed one makes the walk skip it.
  if (iterating_ == 0) entries_.clear();
}

}  // namespace engine
