#pragma once
// Where the desktop share sheet sends a picture: a copy under the user's Pictures folder, and
// the file URL that hands such a copy to the default image viewer.
//
// The Pictures folder is $XDG_PICTURES_DIR when it names an absolute folder, else
// ~/Pictures. Copies go to its Quillmap/ subfolder (which must not be a symbolic link) as
// quillmap-YYYYmmdd-HHMMSS.png, or -1, -2, ... after the seconds when that name is taken. A
// copy is written to a temporary file first and linked in under its final name only when that
// name is free, so no existing file is ever overwritten and no half-written picture shows up.

#include <ctime>
#include <string>

namespace quillmap {

class ShareTargets {
 public:
  static constexpr const char* kSubfolder = "Quillmap";

  // "" when neither the variable nor a home folder is known.
  static std::string PicturesFolder();
  static std::string QuillmapPicturesFolder();
  // quillmap-YYYYmmdd-HHMMSS[-N].png for that local time; attempt 0 has no suffix.
  static std::string PictureFileName(std::time_t when, int attempt);

  // Copies the picture at sourcePath into the Quillmap pictures folder. On success savedPath
  // is the new file's absolute path; otherwise error says why.
  static bool SaveToPictures(const std::string& sourcePath, std::time_t when, std::string& savedPath,
                             std::string& error);
  // The same into a given folder (created when missing).
  static bool SaveInto(const std::string& folder, const std::string& sourcePath, std::time_t when,
                       std::string& savedPath, std::string& error);

  // "file://" and the absolute path, every byte but letters, digits, "-._~" and "/"
  // percent-encoded. "" for a relative path.
  static std::string FileUrl(const std::string& absolutePath);
};

}  // namespace quillmap
