#pragma once
// A recording handed over from outside the board, with its owner's details. Only the replay
// text is used by the game.

#include <string>

namespace quillmap {

struct NationReplayData {
  std::string _nation;
  std::string _rawReplayData;  // the same form as the stored replay
  std::string _userName;
  std::string _tournamentkey;
};

}  // namespace quillmap
