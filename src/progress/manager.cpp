#include "progress/manager.h"

#include <algorithm>
#include <filesystem>
#include <limits>

#include "platform/core/log.h"
#include "platform/storage/preferences.h"
#include "platform/storage/preferences_system.h"
#include "platform/core/run_static.h"
#include "platform/core/settings.h"
#include "platform/base/text.h"
#include "platform/ui/ui_text.h"
#include "progress/owned_cars_copy.h"
#include "progress/save_key_ring.h"
#include "progress/save_record_codec.h"
#include "progress/save_scrambler.h"

namespace cc {
namespace {

RunStatic<Ref<Manager>> instance;

// Money sums clamp at the ends of the 64-bit range instead of wrapping.
std::int64_t AddClamped(std::int64_t a, std::int64_t b) {
  std::int64_t sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  // Overflow needs two operands of the same sign, so the sign of b alone tells which end was
  // passed: the maximum plus 1 stays the maximum.
  return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

void LogRecordProblems(const SaveRecordRead& read) {
  for (const std::string& member : read.unreadMembers)
    Log::Warning("Save record member '" + member + "' could not be read; the new record's value is kept");
  for (const std::string& member : read.missingMembers)
    Log::Warning("Save record member '" + member + "' is missing; the new record's value is kept");
  for (const std::string& member : read.unknownMembers)
    Log::Warning("Save record member '" + member + "' is of no known name; it is left out");
  for (const std::string& member : read.duplicatedMembers)
    Log::Warning("Save record member '" + member + "' is written twice; the last one is taken");
}

bool Contains(const std::vector<std::string>& list, std::string_view text) {
  return std::find(list.begin(), list.end(), text) != list.end();
}

}  // namespace

Manager* Manager::Instance() { return instance.Get().get(); }

void Manager::Awake() {
  // The first live manager keeps the place; a later one takes it only once that handle has become
  // empty.
  if (!instance.Get()) instance = Ref<Manager>(this);
}

void Manager::Start() {
  LoadData();
  UpdateUI();
}

// ---------------------------------------------------------------------------------------------
// Store

namespace {

// The configured key; a missing or empty setting falls back to the built-in one, so a lost
// settings file never turns the stored record unreadable or makes a save write it in the clear.
std::string ConfiguredKey() { return Settings::TextOrBuiltIn(Manager::kCryptoKeySetting); }

// Text in single quotes for a POSIX shell, so the printed command works whatever the path holds.
std::string ShellQuoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

}  // namespace

// Defined here because it holds a SaveRecordRead by value, which the header only declares.
struct Manager::ScrambledRead {
  SaveRecordRead read;
  bool rescramble = false;
};

std::string Manager::Encrypt(std::string json) const { return SaveScrambler::Encrypt(std::move(json), ConfiguredKey()); }

Result<std::string> Manager::Decrypt(std::string_view stored) const {
  return SaveScrambler::Decrypt(stored, ConfiguredKey());
}

void Manager::SaveData() {
  if (!myData) {
    Log::Error("SaveData: no save record to write");
    return;
  }
  // The record and the keys that read it back go in the same flush.
  PlayerPrefs::SetString(encryptedKey, Encrypt(WriteSaveRecordJson(*myData)));
  SaveKeyRing::Remember(ConfiguredKey());
  if (PlayerPrefs::HasKey(oldKey)) PlayerPrefs::DeleteKey(oldKey);
  if (!PlayerPrefs::Save()) Log::Error("SaveData: the preferences store could not be written");
}

// Tries the configured key, then every key an earlier run scrambled with, then the built-in one,
// then none at all (earlier versions stored the record unscrambled when the setting was empty).
// So adding, changing or removing a key setting never turns the record, or a backup of it put
// back, unreadable.
Result<Manager::ScrambledRead> Manager::ReadScrambled(const std::string& stored) const {
  using R = Result<ScrambledRead>;
  auto bytes = Decrypt(stored);
  if (!bytes) return R::Fail(bytes.error());
  auto read = ReadSaveRecordJson(bytes.value());
  if (read) return R::Ok(ScrambledRead{std::move(read).value(), false});
  const std::string configured = ConfiguredKey();
  const std::string scrambled = SaveScrambler::Xor(bytes.value(), configured);  // back to the stored bytes
  std::vector<std::string> keys = SaveKeyRing::Keys();
  keys.push_back(Settings::BuiltIn(kCryptoKeySetting));
  keys.emplace_back();
  for (const std::string& key : keys) {
    if (key == configured) continue;
    auto other = ReadSaveRecordJson(SaveScrambler::Xor(scrambled, key));
    if (other) return R::Ok(ScrambledRead{std::move(other).value(), true});
  }
  return R::Fail(read.error());
}

void Manager::LoadData() {
  if (PlayerPrefs::HasKey(encryptedKey)) {
    const std::string stored = PlayerPrefs::GetString(encryptedKey);
    auto decoded = ReadScrambled(stored);
    if (decoded) {
      LoadScrambled(stored, std::move(decoded).value());
    } else {
      Log::Error("Ошибка загрузки encrypted save!");
      // Must come first, since a successful migration and the reset both end in SaveData, which
      // overwrites this key.
      BackUpUnreadable(encryptedKey, stored, decoded.error());
      // A readable record of an earlier version beside it is the player's progress: take it.
      if (!PlayerPrefs::HasKey(oldKey) || !MigrateLegacy()) ResetToDefault();
    }
  } else if (PlayerPrefs::HasKey(oldKey)) {
    if (!MigrateLegacy()) ResetToDefault();
  } else {
    ResetToDefault();
  }
  UpdateUI();
}

void Manager::LoadScrambled(const std::string& stored, ScrambledRead decoded) {
  if (!decoded.read.intact()) BackUpUnreadable(encryptedKey, stored, decoded.read.Problems());
  AdoptRecord(std::move(decoded.read));
  if (myData->promoActivated && !Contains(*myData->activatedPromos, kLegacyPromoCode))
    myData->activatedPromos->push_back(kLegacyPromoCode);
  bool saved = false;
  if (myData->moneyFinance > kMoneyCeiling) {
    Log::Warning("Подозрительное количество денег!");
    myData->moneyFinance = 0;
    SaveData();
    saved = true;
  }
  if (decoded.rescramble && !saved) {
    Log::Warning("The save record was stored under another scrambling key; it is stored again under the configured one");
    SaveData();
  }
}

bool Manager::MigrateLegacy() {
  Log::Info("Найден старый save. Выполняется перенос...");
  const std::string stored = PlayerPrefs::GetString(oldKey);
  auto read = ReadSaveRecordJson(stored);
  if (!read) {
    Log::Error("Ошибка переноса старого save!");
    BackUpUnreadable(oldKey, stored, read.error());
    return false;
  }
  // The save below deletes the legacy text: keep it first when anything of it was dropped.
  if (!read.value().intact()) BackUpUnreadable(oldKey, stored, read.value().Problems());
  AdoptRecord(std::move(read).value());
  if (myData->promoActivated) myData->activatedPromos->push_back(kLegacyPromoCode);
  SaveData();
  return true;
}

// A stored record read back becomes the current one, with its missing lists made empty.
void Manager::AdoptRecord(SaveRecordRead read) {
  LogRecordProblems(read);
  myData = std::move(read.record);
  if (!myData->activatedPromos) myData->activatedPromos.emplace();
  EnsureTuningData();
}

void Manager::BackUpUnreadable(const char* key, const std::string& text, const std::string& reason) {
  // A backup left by an earlier failure is kept too: the next free numbered key is used, unless
  // one of them holds this very text already (a damaged record read again at the next start).
  std::string backupKey = std::string(key) + kBackupSuffix;
  bool kept = false;
  for (int n = 2; PlayerPrefs::HasKey(backupKey); ++n) {
    if (PlayerPrefs::GetString(backupKey) == text) {
      kept = true;
      break;
    }
    backupKey = std::string(key) + kBackupSuffix + "." + std::to_string(n);
  }
  if (!kept) {
    PlayerPrefs::SetString(backupKey, text);
    if (!PlayerPrefs::Save()) Log::Error("The backup of the save under '" + std::string(key) + "' could not be written");
  }
  Log::Warning("The unreadable save under '" + std::string(key) + "' (" + reason + ") is kept under '" + backupKey + "'");
  const PreferencesStore* store = PlayerPrefs::Bound();
  // Absolute, so the command works from whatever folder the player runs it in.
  std::error_code ignored;
  const std::filesystem::path stored = store != nullptr ? store->file() : PreferencesSystem::kFileName;
  const std::string file = stored == ":memory:" ? stored.string() : std::filesystem::absolute(stored, ignored).string();
  Log::Info("To restore it, quit the game and run: sqlite3 " + ShellQuoted(file) +
            " \"UPDATE preferences SET value = (SELECT value FROM preferences WHERE key = '" + backupKey +
            "') WHERE key = '" + key + "'\"");
}

void Manager::ResetToDefault() {
  Datas fresh;
  // Non-empty car, price and name lists survive the reset, so on a first run they come from the
  // scene's configured record; money, promo codes and tuning start over.
  if (myData) {
    if (myData->availableCars && !myData->availableCars->empty()) fresh.availableCars = myData->availableCars;
    if (myData->priceList && !myData->priceList->empty()) fresh.priceList = myData->priceList;
    if (myData->nameCars && !myData->nameCars->empty()) fresh.nameCars = myData->nameCars;
  }
  fresh.moneyFinance = Datas::kStartingMoney;
  fresh.activatedPromos.emplace();
  fresh.ownedTuningParts.emplace();
  fresh.installedTuningParts.emplace();
  fresh.promoActivated = false;
  myData = std::move(fresh);
  SaveData();
}

void Manager::EnsureTuningData() {
  if (!myData) return;
  if (!myData->ownedTuningParts) myData->ownedTuningParts.emplace();
  if (!myData->installedTuningParts) myData->installedTuningParts.emplace();
}

// ---------------------------------------------------------------------------------------------
// Money, cars and promo codes

void Manager::AddMoney(std::int64_t amount) {
  if (!myData) return;
  // A negative amount takes money away, and the balance may drop below zero.
  myData->moneyFinance = AddClamped(myData->moneyFinance, amount);
  SaveData();
  UpdateUI();
}

void Manager::UnlockCar(std::int32_t index) {
  if (!myData) return;
  auto& cars = myData->availableCars;
  // The sign is tested before the cast, which would turn -1 into a huge index, and the list before
  // its size is read.
  if (index < 0 || !cars || static_cast<std::size_t>(index) >= cars->size()) {
    Log::Warning(FormatIndexed("UnlockCar: индекс {0} вне диапазона availableCars!", index));
    return;
  }
  const auto at = static_cast<std::size_t>(index);
  if ((*cars)[at]) {
    Log::Info(FormatIndexed("Машина с индексом {0} уже открыта.", index));
    return;
  }
  (*cars)[at] = true;
  const auto& names = myData->nameCars;
  // The name list may be absent or shorter than the car list; car 7 is then logged as #7.
  const std::string name = names && at < names->size() ? (*names)[at] : FormatIndexed("#{0}", index);
  Log::Info(FormatIndexed("Открыта новая машина: {0} (index {1})", name, index));
  SaveData();
}

void Manager::ActivatePromoCode(std::string_view code) {
  if (!myData) return;
  // Trimming and upper case make " abc " and "ABC" the same code, both here and in the stored
  // list.
  const std::string normalised = ToUpper(Trim(code));
  if (!myData->activatedPromos) myData->activatedPromos.emplace();
  // Looked up before the table, so a code pays once per record.
  if (Contains(*myData->activatedPromos, normalised)) {
    Log::Info("Промокод '" + normalised + "' уже был активирован ранее!");
    whatPromo = 0;
    return;
  }
  for (const PromoCodes& row : promoCodesList) {
    if (ToUpper(row.codeName) != normalised) continue;
    // Added directly and not through AddMoney, which would save the money before the code is
    // recorded as used.
    myData->moneyFinance = AddClamped(myData->moneyFinance, row.rewardMoney);
    myData->activatedPromos->push_back(normalised);
    myData->promoActivated = true;
    whatPromo = 1;
    SaveData();
    UpdateUI();
    Log::Info("Промокод '" + normalised + "' успешно активирован! Начислено: " + FormatInt64(row.rewardMoney, "N0"));
    return;
  }
  Log::Warning("Промокод '" + normalised + "' не существует!");
  // An unknown code and a used one both leave 0; a paid one leaves 1.
  whatPromo = 0;
}

void Manager::UpdateUI() {
  if (!myData) return;
  const std::string money = FormatInt64(myData->moneyFinance, "N0");
  for (const Ref<Text>& text : MoneyText)
    if (text) text->text = money;
}

void Manager::SaveCarInfo() {
  if (!myData) return;
  // The list is handed over as it is, also when absent; no other method here calls this, so an
  // unlock alone does not pass it on.
  OwnedCarsCopy::avaliableCars() = myData->availableCars;
}

}  // namespace cc
