#pragma once
// Run-scoped flags of the event and tour notices; never stored.

#include "shell/singleton.h"

namespace quillmap {

class FlagManager : public Singleton<FlagManager> {
 public:
  bool isFirstEventNotiPoup = true;
  bool isFirstPMATourNotiPoup = true;
};

}  // namespace quillmap
