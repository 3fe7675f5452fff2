#pragma once

#include <string>
#include <vector>

namespace engine {

class Engine;
class Platform;

class Application {
 public:
  Application(Engine& engine, Platform& platform, std::string dataPath, std::string configPath);

  // The private folder for saved data (created on first use).
  const std::string& persistentDataPath() const;
  const std::string& configPath() const;
  void Quit();
  // Only http and https addresses, and file addresses of plain files inside the data folder
  // or a folder the game has named with AllowFileUrlsUnder, go to the system; anything else
  // is refused with a warning. False when refused or the system failed.
  bool OpenURL(const std::string& url);
  // A folder the game writes its own files into (the share sheet's copies, say).
  void AllowFileUrlsUnder(const std::string& folder);
  bool IsOpenableUrl(const std::string& url) const;
  // "English", "Japanese", "Korean", ... from the user's locale; "Unknown" when unknown.
  std::string systemLanguage() const;
  static std::string LanguageFromLocale(const std::string& locale);
  // The path of a file:// address, its %XX escapes undone; empty when the address is not a
  // file address or its path is not a plain absolute one.
  static std::string FileUrlPath(const std::string& url);
  // "Linux", "Android", "Windows", "macOS".
  std::string platformName() const;
  bool isMobilePlatform() const;
  bool isFocused() const { return focused_; }
  void SetFocused(bool focused) { focused_ = focused; }
  std::string version() const { return "0.1.0"; }

  int targetFrameRate() const;
  void SetTargetFrameRate(int fps);

  int openUrlCount() const { return openUrlCount_; }
  const std::string& lastOpenedUrl() const { return lastOpenedUrl_; }

 private:
  Engine& engine_;
  Platform& platform_;
  std::string dataPath_;
  std::vector<std::string> fileUrlFolders_;
  std::string configPath_;
  mutable bool dataPathMade_ = false;
  bool focused_ = true;
  int openUrlCount_ = 0;
  std::string lastOpenedUrl_;
};

}  // namespace engine
