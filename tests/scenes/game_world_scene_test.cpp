#include <gtest/gtest.h>
#include <iostream>
#include "scenes/game_world_scene.h"
#include "scenes/start_board_directly.h"
#include "support/scene_harness.h"
#include "engine/scene.h"
#include "engine/sdl/sdl_image_codec.h"

TEST(DebugDraw, Calls) {
  engine::sdl::SdlImageCodec codec;
  engine::testing::SceneHarness h;
  h.platform().UseImageCodec(&codec);
  h.engine().resources().Configure(h.engine().resources().assetsPath(), &codec);
  scenes::RegisterGameWorldScene(h.engine(), [](engine::Scene& s) { scenes::AddStartBoardDirectly(s, "Chile", std::nullopt); });
  h.engine().LoadSceneNow("Game_World");
  h.Step(60);
  for (const auto* call : h.windowDrawCalls()) {
    std::cout << "tex " << call->texture << " v " << call->vertexCount() << " i " << call->indexCount();
    if (!call->vertices.empty()) std::cout << " first " << call->vertices[0].x << "," << call->vertices[0].y;
    std::cout << "\n";
  }
}
