// One frame with 5,000 running position tweens, against a plain loop doing the same curve
// evaluations and local-position writes on the same 5,000 objects.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "animation/transform_behaviour.h"
#include "animation/transform_data.h"
#include "engine/engine.h"
#include "engine/null_platform.h"
#include "support/ratio_reporter.h"

namespace {

using animation::TransformBehaviour;
using animation::TransformData;
using animation::TransformMethod;
using engine::Vector3;

constexpr int kTweens = 5000;
constexpr double kFrameTime = 1.0 / 30;
// Long enough that no tween ends however many frames the benchmark runs.
constexpr float kDuration = 1e9f;

Vector3 StartOf(int i) { return {static_cast<float>(i % 100), static_cast<float>(i / 100), 0}; }
Vector3 TargetOf(int i) { return StartOf(i) + Vector3{300, -200, 0}; }

// An engine on the null platform with a scene of `count` objects, its data and settings in a
// temporary folder.
class TweenWorld {
 public:
  explicit TweenWorld(int count) {
    folder_ = std::filesystem::temp_directory_path() /
              ("quillmap-bench-tweens-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder_);
    std::string error;
    platform_.Init(engine::WindowConfig{.headless = true}, error);
    engine::EngineOptions options;
    options.assetsPath = QUILLMAP_ASSETS_DIR;
    options.dataPath = (folder_ / "data").string();
    options.configPath = (folder_ / "config").string();
    options.fixedDeltaTime = kFrameTime;
    options.seed = 1;
    engine_ = std::make_unique<engine::Engine>(platform_, options);
    for (int i = 0; i < count; ++i) {
      engine::GameObject* object = engine_->scene().CreateGameObject("Tweened");
      object->transform()->SetLocalPosition(StartOf(i));
      objects_.push_back(object);
    }
    engine_->RunFrame();
  }
  ~TweenWorld() {
    engine_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  engine::Engine& engine() { return *engine_; }
  const std::vector<engine::GameObject*>& objects() const { return objects_; }

 private:
  std::filesystem::path folder_;
  engine::NullPlatform platform_;
  std::unique_ptr<engine::Engine> engine_;
  std::vector<engine::GameObject*> objects_;
};

void BM_Tweens5k(benchmark::State& state) {
  TweenWorld world(kTweens);
  for (int i = 0; i < kTweens; ++i) {
    TransformBehaviour* tb = TransformBehaviour::GetTransformBehaviour(world.objects()[i]);
    tb->PlayAnimation(tb->moveLocalFunc,
                      std::make_shared<TransformData<Vector3>>(StartOf(i), TargetOf(i), kDuration,
                                                               TransformMethod::EaseInOut));
  }
  world.engine().RunFrame();  // components started, every tween past its first frame
  for (auto _ : state) world.engine().RunFrame();
  state.SetItemsProcessed(state.iterations() * kTweens);
  benchmark::DoNotOptimize(world.objects().back()->transform()->localPosition());
}
BENCHMARK(BM_Tweens5k)->Unit(benchmark::kMicrosecond);

// The least a frame of these tweens must do: per object, step the time, evaluate the curve,
// interpolate and write the local position.
void BM_Tweens5kFloor(benchmark::State& state) {
  TweenWorld world(kTweens);
  const animation::CurveRef& curve = TransformData<>::easeInOutCurve();
  std::vector<float> accumTime(kTweens, 0);
  for (auto _ : state) {
    for (int i = 0; i < kTweens; ++i) {
      accumTime[i] += static_cast<float>(kFrameTime);
      const float e = curve->Evaluate(accumTime[i] / kDuration);
      world.objects()[i]->transform()->SetLocalPosition(
          Vector3::LerpUnclamped(StartOf(i), TargetOf(i), e));
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_Tweens5kFloor)->Unit(benchmark::kMicrosecond);

// For reading the figures: a frame of the same scene, every object carrying its tween
// component but no tween running, i.e. what the engine's frame costs around the tweens.
void BM_Frame5kIdle(benchmark::State& state) {
  TweenWorld world(kTweens);
  for (engine::GameObject* object : world.objects()) TransformBehaviour::GetTransformBehaviour(object);
  world.engine().RunFrame();
  for (auto _ : state) world.engine().RunFrame();
}
BENCHMARK(BM_Frame5kIdle)->Unit(benchmark::kMicrosecond);

}  // namespace

// A tween is a coroutine resumed by the scheduler plus the floor's work; resuming, the shared
// record and the frame around it may cost up to three times the bare arithmetic and writes.
QUILLMAP_TARGET(BM_Tweens5k, 3.0);
