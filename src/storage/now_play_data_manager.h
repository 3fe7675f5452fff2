#pragma once
// What holds for this run of the game only; never stored.

#include "shell/singleton.h"

namespace quillmap {

class NowPlayDataManager : public Singleton<NowPlayDataManager> {
 public:
  bool IsFirstOnGame = true;  // cleared when the world map's first intro of the run is over
};

}  // namespace quillmap
