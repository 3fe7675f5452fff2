/*
 * Answers questions about the running platform and decides which addresses may be handed to the
 * system. OpenURL passes a request through IsOpenableUrl, which accepts web addresses by their
 * prefix and sends file addresses through FileUrlPath and then a check against the data folder and
 * the folders added by AllowFileUrlsUnder. Those folders must be registered before a file in them
 * can be opened. Locale names become language names through a fixed table, while quitting and the
 * frame rate are forwarded to the engine.
 */
#include "engine/application.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <array>
#include <cctype>
#include <string_view>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/paths.h"
#include "engine/platform.h"

namespace engine {
namespace {

struct LanguageName {
  std::string_view code;
  std::string_view name;
};

// Codes are lower case because LanguageFromLocale lowers the locale before comparing. Two codes
// may share a name, as "no" and "nb" do.
constexpr std::array<LanguageName, 30> kLanguages{{
    {"en", "English"},   {"ja", "Japanese"},  {"ko", "Korean"},     {"zh", "Chinese"},
    {"fr", "French"},    {"de", "German"},    {"es", "Spanish"},    {"it", "Italian"},
    {"pt", "Portuguese"}, {"ru", "Russian"},  {"nl", "Dutch"},      {"sv", "Swedish"},
    {"no", "Norwegian"}, {"nb", "Norwegian"}, {"da", "Danish"},     {"fi", "Finnish"},
    {"pl", "Polish"},    {"tr", "Turkish"},   {"ar", "Arabic"},     {"he", "Hebrew"},
    {"el", "Greek"},     {"cs", "Czech"},     {"hu", "Hungarian"},  {"th", "Thai"},
    {"vi", "Vietnamese"}, {"id", "Indonesian"}, {"uk", "Ukrainian"}, {"ro", "Romanian"},
    {"bg", "Bulgarian"}, {"is", "Icelandic"},
}};

}  // namespace

Application::Application(Engine& engine, Platform& platform, std::string dataPath, std::string configPath)
    : engine_(engine), platform_(platform), dataPath_(std::move(dataPath)), configPath_(std::move(configPath)) {}

const std::string& Application::persistentDataPath() const {
  // The flag takes EnsureFolder's result, so a failed attempt is repeated on the next call. The
  // path is returned either way.
  if (!dataPathMade_) dataPathMade_ = Paths::EnsureFolder(dataPath_);
  return dataPath_;
}

const std::string& Application::configPath() const { return configPath_; }

void Application::Quit() { engine_.RequestQuit(); }

namespace {

bool StartsWithNoCase(const std::string& text, std::string_view head) {
  if (text.size() < head.size()) return false;
  for (std::size_t i = 0; i < head.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != head[i]) return false;
  }
  return true;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}


// Whether the file lies inside the folder once links and ".." are resolved, and is a plain file.
bool IsPlainFileInside(const std::string& path, const std::string& folder) {
  if (folder.empty()) return false;
  std::error_code error;
  // canonical fails for a path that does not exist, so a missing file or folder ends in a refusal.
  const std::filesystem::path file = std::filesystem::canonical(path, error);
  if (error) return false;
  const std::filesystem::path root = std::filesystem::canonical(folder, error);
  if (error) return false;
  // With root /data/game, /data/game/shots/a.png becomes shots/a.png and passes, while
  // /data/other/a.png becomes ../other/a.png and is refused. Comparing whole path parts also keeps
  // /data/game2 from counting as inside /data/game.
  const std::filesystem::path inside = file.lexically_relative(root);
  if (inside.empty() || *inside.begin() == "..") return false;
  // This looks at the path as given, not the resolved one, so a link as the last part is refused
  // even when its target lies inside the folder.
  return std::filesystem::is_regular_file(std::filesystem::symlink_status(path, error)) && !error;
}

}  // namespace

std::string Application::FileUrlPath(const std::string& url) {
  constexpr std::string_view kScheme = "file://";
  if (!StartsWithNoCase(url, kScheme)) return "";
  std::string path;
  for (std::size_t i = kScheme.size(); i < url.size(); ++i) {
    if (url[i] != '%') {
      path += url[i];
      continue;
    }
    // An escape needs two hex digits after the percent sign; a cut-off "%4" or a "%zz" voids the
    // whole address. "%2F" gives 2 * 16 + 15 = 47, a slash. Decoding happens once, so "%2520"
    // yields the text "%20".
    if (i + 2 >= url.size() || HexValue(url[i + 1]) < 0 || HexValue(url[i + 2]) < 0) return "";
    path += static_cast<char>(HexValue(url[i + 1]) * 16 + HexValue(url[i + 2]));
    i += 2;
  }
  if (path.empty() || path[0] != '/' || path.find('\0') != std::string::npos) return "";
  return path;
}

void Application::AllowFileUrlsUnder(const std::string& folder) {
  if (!folder.empty()) fileUrlFolders_.push_back(folder);
}

bool Application::IsOpenableUrl(const std::string& url) const {
  // A control character could end the address early in whatever takes it next.
  if (std::any_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x20 || c == 0x7F; })) return false;
  for (std::string_view web : {std::string_view("http://"), std::string_view("https://")}) {
    if (StartsWithNoCase(url, web)) return url.size() > web.size();
  }
  if (!StartsWithNoCase(url, "file://")) return false;
  // A file address opens only a file the game wrote itself.
  const std::string path = FileUrlPath(url);
  if (path.empty()) return false;
  if (IsPlainFileInside(path, dataPath_)) return true;
  return std::any_of(fileUrlFolders_.begin(), fileUrlFolders_.end(),
                     [&](const std::string& folder) { return IsPlainFileInside(path, folder); });
}

bool Application::OpenURL(const std::string& url) {
  if (!IsOpenableUrl(url)) {
    Log::Warning("Application: refused to open '{}' (only web addresses and the game's own files)", url);
    return false;
  }
  // Counted before the system is asked, so the count and the last address include attempts the
  // system failed, but not refused ones.
  ++openUrlCount_;
  lastOpenedUrl_ = url;
  bool ok = platform_.OpenURL(url);
  if (!ok) Log::Warning("Application: the system could not open '{}'", url);
  return ok;
}

std::string Application::LanguageFromLocale(const std::string& locale) {
  std::string code;
  for (char c : locale) {
    // The language part ends at the first separator: "pt-BR" gives "pt". "C.UTF-8" gives "c",
    // which matches no entry and ends as "Unknown".
    if (c == '_' || c == '-' || c == '.' || c == '@') break;
    code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  for (const auto& language : kLanguages) {
    if (language.code == code) return std::string(language.name);
  }
  return "Unknown";
}

std::string Application::systemLanguage() const { return LanguageFromLocale(platform_.SystemLocale()); }

std::string Application::platformName() const {
#if defined(__ANDROID__)
  return "Android";
#elif defined(_WIN32)
  return "Windows";
#elif defined(__APPLE__)
  return "macOS";
#else
  return "Linux";
#endif
}

bool Application::isMobilePlatform() const {
#if defined(__ANDROID__)
  return true;
#else
  return false;
#endif
}

int Application::targetFrameRate() const { return engine_.time().targetFrameRate(); }

void Application::SetTargetFrameRate(int fps) { engine_.time().SetTargetFrameRate(fps); }

}  // namespace engine
