#include "engine/application.h"

#include <algorithm>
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
  if (!dataPathMade_) dataPathMade_ = Paths::EnsureFolder(dataPath_);
  return dataPath_;
}

const std::string& Application::configPath() const { return configPath_; }

void Application::Quit() { engine_.RequestQuit(); }

bool Application::OpenURL(const std::string& url) {
  // Only addresses a browser or mail program takes; a file path or a command never reaches
  // the system handler from here.
  static constexpr std::array<std::string_view, 4> kSchemes{"http://", "https://", "mailto:", "market://"};
  std::string lower = url;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  bool schemeOk = std::any_of(kSchemes.begin(), kSchemes.end(),
                              [&](std::string_view s) { return lower.rfind(s, 0) == 0 && lower.size() > s.size(); });
  bool clean = std::none_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x20 || c == 0x7F; });
  if (!schemeOk || !clean) {
    Log::Warning("Application: refused to open '{}' (not a web or mail address)", url);
    return false;
  }
  ++openUrlCount_;
  lastOpenedUrl_ = url;
  bool ok = platform_.OpenURL(url);
  if (!ok) Log::Warning("Application: the system could not open '{}'", url);
  return ok;
}

std::string Application::LanguageFromLocale(const std::string& locale) {
  std::string code;
  for (char c : locale) {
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
