/*
 * Keeps the zone table and the registered ad platforms, picks a platform for showing and posts the
 * outcome of loads and watches to the notification center. Awake fills the table and then adds the
 * AdMob adapter, which registers itself. The usual path is LoadAd, a load callback that enters the
 * platform in loadedAdsDict, IsReady, which stores its pick in readyAdsPlatform, and ShowAds,
 * which uses that pick. currentZoneId is shared by these calls and names the zone in the messages.
 */
#include "services/ads_manager.h"

#include <any>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "services/ads_ad_mob.h"
#include "services/game_settings.h"
#include "shell/message.h"
#include "shell/notification_center.h"
#include "shell/scene_singleton.h"

namespace quillmap {
namespace {

struct ZoneKind {
  const std::string& zone;
  EAdsType type;
};

}  // namespace

// A front that is pending destruction is passed over. Without a usable front or a current scene
// the result is null, so callers must check it.
AdsManager* AdsManager::Instance() {
  if (AdsManager* current = _instance.get(); current != nullptr && !current->isPendingDestroy()) {
    return current;
  }
  engine::Scene* scene = CurrentScene();
  if (scene == nullptr) return nullptr;
  AdsManager* found = scene->FindObjectOfType<AdsManager>();
  if (found == nullptr) {
    engine::GameObject* object = scene->CreateGameObject(kObjectName);
    found = object->AddComponent<AdsManager>();
  }
  _instance = found;
  scene->DontDestroyOnLoad(found->gameObject());
  return found;
}

// Looks only at the recorded instance, so a front in the scene that is not yet recorded counts as
// none.
AdsManager* AdsManager::Existing() {
  AdsManager* current = _instance.get();
  return current != nullptr && !current->isPendingDestroy() ? current : nullptr;
}

void AdsManager::Awake() {
  bool anotherLives = false;
  for (AdsManager* other : scene()->FindObjectsOfType<AdsManager>()) anotherLives |= other != this;
  AdsManager* current = _instance.get();
  anotherLives |= current != nullptr && current != this && !current->isPendingDestroy();
  if (anotherLives) {
    // A copy stops here without a zone table or an adapter, and leaves _instance alone.
    duplicate_ = true;
    Destroy(gameObject());
    return;
  }
  _instance = this;
  scene()->DontDestroyOnLoad(gameObject());
  // The adapter added below looks up its zones in this table when it wakes, so the table has to
  // come first.
  BuildZoneTable();
  interstialAdShowCount = 0;
  gameObject()->AddComponent<AdsAdMob>();
}

void AdsManager::OnDestroy() {
  // A copy that removes itself must not clear the reference to the front that stays.
  if (_instance.get() == this) _instance = nullptr;
}

void AdsManager::BuildZoneTable() {
  const GameSettings settings = GameSettings::Load(*engine());
  const ZoneKind zones[] = {
      {RewardVideo, EAdsType::RewardedVideo},
      {HintVideo, EAdsType::RewardedVideo},
      {DoubleMines, EAdsType::RewardedVideo},
      {RetryVideo, EAdsType::Interstitial},
  };
  std::map<std::string, AdZoneIdType> admob;
  for (const ZoneKind& entry : zones) {
    const std::string unit = settings.AdUnitId(entry.zone);
    if (unit.empty()) {
      // The zone stays out of the table, so FindZone gives null for it and LoadAd skips it.
      engine::Log::Warning("AdsManager: the settings name no ad unit for zone {}", entry.zone);
      continue;
    }
    admob.emplace(entry.zone, AdZoneIdType(unit, entry.type));
  }
  zoneIdDictByAdsPlatform.clear();
  if (!admob.empty()) zoneIdDictByAdsPlatform.emplace(kAdmob, std::move(admob));
}

// The zoneId passed in is the game-side name; the zoneId inside the returned entry is the
// platform's ad unit. The pointer leads into the table and is good until BuildZoneTable clears it.
const AdZoneIdType* AdsManager::FindZone(const std::string& platformName,
                                         const std::string& zoneId) const {
  const auto platform = zoneIdDictByAdsPlatform.find(platformName);
  if (platform == zoneIdDictByAdsPlatform.end()) return nullptr;
  const auto zone = platform->second.find(zoneId);
  return zone != platform->second.end() ? &zone->second : nullptr;
}

// More than a question: it stores the first ready platform in priority order for ShowAds, so it
// has to be called before showing. Platforms not in loadedAdsDict are passed over.
bool AdsManager::IsReady(const std::string& zoneId) {
  IAdsPlatform* found = nullptr;
  for (const std::string& name : priority) {
    engine::Log::Info("ads platform check = " + name);
    const auto loaded = loadedAdsDict.find(name);
    if (loaded == loadedAdsDict.end()) {
      engine::Log::Warning("not exist platform name : " + name);
      continue;
    }
    IAdsPlatform* platform = loaded->second;
    bool ready = false;
    const AdZoneIdType* zone = zoneId.empty() ? nullptr : FindZone(name, zoneId);
    if (zone != nullptr) {
      currentZoneId = zoneId;
      ready = platform->IsReady(zone->zoneId, zone->adType);
    } else {
      ready = platform->IsReady();
    }
    if (ready) {
      found = platform;
      break;
    }
    engine::Log::Info("not ready platform {}", name);
  }
  // Written on failure too, so that an earlier pick does not linger for ShowAds.
  readyAdsPlatform = found;
  if (found == nullptr) return false;
  engine::Log::Info("ready platform {}", found->Name());
  return true;
}

void AdsManager::LoadAd(const std::string& zoneId) {
  engine::Log::Info("AdsManager.LoadAd :" + zoneId);
  for (const std::string& name : priority) {
    engine::Log::Info("ads platform check = " + name);
    // Registered platforms are asked here, not loaded ones, since a platform enters loadedAdsDict
    // only when a load completes. The request goes to each listed platform that has the zone, not
    // just the first.
    const auto registered = adsPlatformDict.find(name);
    if (registered == adsPlatformDict.end()) {
      engine::Log::Warning("not exist platform name : " + name);
      continue;
    }
    const AdZoneIdType* zone = FindZone(name, zoneId);
    if (zone == nullptr) {
      // The game only asks for zones of the table; a stray name is not worth a load.
      engine::Log::Warning("AdsManager: zone {} has no ad unit on {}", zoneId, name);
      continue;
    }
    // Set before Load, so a result reported during the call already carries this zone.
    currentZoneId = zoneId;
    registered->second->Load(zone->zoneId);
  }
}

// Readiness is not asked again; the pick of the last IsReady is used. A zone missing from the
// table is passed on as it stands.
void AdsManager::ShowAds(const std::string& zoneId) {
  if (readyAdsPlatform == nullptr) {
    engine::Log::Warning("AdPlatformNotReady");
    return;
  }
  currentZoneId = zoneId;
  const AdZoneIdType* zone = FindZone(readyAdsPlatform->Name(), zoneId);
  readyAdsPlatform->Show(zone != nullptr ? zone->zoneId : zoneId);
}

void AdsManager::ShowAds() {
  if (readyAdsPlatform == nullptr) {
    engine::Log::Warning("AdPlatformNotReady");
    return;
  }
  readyAdsPlatform->Show();
}

void AdsManager::AdsPlatformInitialized(IAdsPlatform* platform) {
  if (platform == nullptr) return;
  adsPlatformDict[platform->Name()] = platform;
}

void AdsManager::AdsPlatformRemoved(IAdsPlatform* platform) {
  if (platform == nullptr) return;
  // Entries are matched by pointer, not by name, so another platform registered since under the
  // same name stays.
  std::erase_if(adsPlatformDict, [platform](const auto& entry) { return entry.second == platform; });
  std::erase_if(loadedAdsDict, [platform](const auto& entry) { return entry.second == platform; });
  if (readyAdsPlatform == platform) readyAdsPlatform = nullptr;
  // A platform that goes away takes its ad off the screen with it.
  if (adOnScreen_ == platform) adOnScreen_ = nullptr;
}

void AdsManager::AdsOpened(IAdsPlatform* platform) {
  if (platform != nullptr) adOnScreen_ = platform;
}

void AdsManager::AdsClosed(IAdsPlatform* platform) {
  if (platform != nullptr && adOnScreen_ == platform) adOnScreen_ = nullptr;
}

void AdsManager::AdsLoadComplete(IAdsPlatform* platform) {
  if (platform == nullptr) return;
  loadedAdsDict[platform->Name()] = platform;
  PostRequestFinished(EAdsReadyState::Ready);
}

void AdsManager::AdsLoadFail(IAdsPlatform* platform) {
  // IsReady passes over the platform until one of its loads completes again.
  if (platform != nullptr) loadedAdsDict.erase(platform->Name());
  PostRequestFinished(EAdsReadyState::NotReady);
}

// The zone is the one last asked for, which may differ from the one whose load ended, as the
// adapter also starts loads of its own.
void AdsManager::PostRequestFinished(EAdsReadyState state) {
  NotificationCenter* bus = NotificationCenter::Instance();
  if (bus == nullptr) return;
  bus->PostNotification(Message::AdsManager_Ads_RequestFinished,
                        UserInfo{{"state", state}, {"zoneId", currentZoneId}},
                        kRequestFinishedDelay);
}

void AdsManager::AdsCallbackhandler(EAdsResult result) {
  // The switch only picks the log line; the result is posted whatever it is, unless there is no
  // notification center.
  switch (result) {
    case EAdsResult::Failed:
      engine::Log::Info("AdsManager :: I swear this has never happened to me before");
      break;
    case EAdsResult::Skipped:
      engine::Log::Info("AdsManager :: Ad skipped. Son, I am dissapointed in you");
      break;
    case EAdsResult::Finished:
      engine::Log::Info("AdsManager :: Ad Finished. Rewarding player...");
      break;
  }
  NotificationCenter* bus = NotificationCenter::Instance();
  if (bus == nullptr) return;
  bus->PostNotification(Message::AdsManager_Ads_WatchFinished,
                        UserInfo{{"result", result}, {"zoneId", currentZoneId}});
}

}  // namespace quillmap
