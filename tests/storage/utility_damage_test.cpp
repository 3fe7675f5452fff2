// Damaged files at rest: a file the game cannot use reads as missing with one error and is
// moved aside to "<key>.corrupt"; a text that does not read as its type fails the load as it
// always did, and a copy is kept aside before the owner rewrites the key.

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "storage/failing_file_system.h"
#include "storage/store_fixture.h"
#include "storage/utility.h"

namespace quillmap::testing {
namespace {

using engine::LogLevel;
using TextMap = std::map<std::string, std::string>;

struct UnusableCase {
  const char* name;
  std::function<void(StoreTest&, const std::filesystem::path&)> damage;
};

class StoreUnusableFile : public StoreTest, public ::testing::WithParamInterface<UnusableCase> {};

TEST_P(StoreUnusableFile, ReadsAsMissingIsSetAsideAndTheKeyCanBeSavedAgain) {
  const std::filesystem::path file = File("clear_nation_data_0");
  GetParam().damage(*this, file);
  const std::optional<std::string> before =
      std::filesystem::is_regular_file(file) ? ReadRaw(file) : std::nullopt;

  engine::Log::Capture capture;
  EXPECT_FALSE(Utility::isValueStored("clear_nation_data_0"));
  EXPECT_TRUE((Utility::loadDictionary<std::string, std::string>("clear_nation_data_0").empty()));
  EXPECT_EQ(CountLog(capture, LogLevel::Error), 1) << "said once, the second load finds no file";
  EXPECT_EQ(CountLog(capture, LogLevel::Error, "clear_nation_data_0.corrupt"), 1);
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_TRUE(std::filesystem::exists(File("clear_nation_data_0.corrupt")));
  if (before) {
    EXPECT_EQ(ReadRaw(File("clear_nation_data_0.corrupt")), before) << "kept byte for byte";
  }

  EXPECT_TRUE((Utility::saveDictionary<std::string, std::string>("clear_nation_data_0", {{"Chile", "41.5"}})));
  EXPECT_EQ(Raw("clear_nation_data_0"), "Chile,41.5^");
}

INSTANTIATE_TEST_SUITE_P(
    Damage, StoreUnusableFile,
    ::testing::Values(
        UnusableCase{"NotUtf8", [](StoreTest&, const std::filesystem::path& f) {
                       WriteRaw(f, std::string("Chile,41.5^\xFF\xFE\xC0\x80Peru,3^", 19));
                     }},
        UnusableCase{"OverlongAndSurrogate", [](StoreTest&, const std::filesystem::path& f) {
                       WriteRaw(f, "Chile,\xED\xA0\x80^");
                     }},
        UnusableCase{"CutInsideACharacter", [](StoreTest&, const std::filesystem::path& f) {
                       WriteRaw(f, "\xE6\x97\xA5\xE6\x97");
                     }},
        UnusableCase{"LargerThanAnyValue", [](StoreTest&, const std::filesystem::path& f) {
                       WriteRaw(f, std::string(Utility::largestValue + 1, 'a'));
                     }},
        UnusableCase{"AFolder", [](StoreTest&, const std::filesystem::path& f) {
                       std::filesystem::create_directory(f);
                     }}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(StoreTest, AFileThatCannotBeReadIsSetAside) {
  // Root reads a file whatever its permission bits say, so the seam stands in for them there.
  Plant("option_sfx_on_off", "True");
  FailingFileSystem files;
  if (::geteuid() == 0) {
    files.failing = Step::Read;
    files.error = EACCES;
    files.once = true;
    Utility::SetFileSystem(&files);
  } else {
    std::filesystem::permissions(File("option_sfx_on_off"), std::filesystem::perms::none);
  }
  engine::Log::Capture capture;
  EXPECT_FALSE(Utility::isValueStored("option_sfx_on_off"));
  EXPECT_EQ(CountLog(capture, LogLevel::Error, "Permission denied"), 1);
  EXPECT_TRUE(std::filesystem::exists(File("option_sfx_on_off.corrupt")));
  EXPECT_TRUE(Utility::saveValue("option_sfx_on_off", false));
  EXPECT_EQ(Raw("option_sfx_on_off"), "False");
}

TEST_F(StoreTest, ATroubleOfTheMomentLeavesTheFileWhereItIs) {
  Plant("language", "Korean");
  FailingFileSystem files;
  files.failing = Step::Read;
  files.error = EMFILE;
  files.once = true;
  Utility::SetFileSystem(&files);
  engine::Log::Capture capture;
  EXPECT_EQ(Utility::loadString("language"), std::nullopt);
  EXPECT_EQ(CountLog(capture, LogLevel::Error, "language"), 1);
  EXPECT_FALSE(std::filesystem::exists(File("language.corrupt")));
  EXPECT_EQ(Utility::loadString("language"), "Korean") << "the next start reads it";
}

TEST_F(StoreTest, TextThatDoesNotReadFailsTheLoadAndACopyIsKept) {
  Plant("option_vibrate_on_off", "Tru");
  Plant("schduled_notification_id_data", "a,1^a,2^");
  Plant("unlock_level_data", "0,x,2,");
  engine::Log::Capture capture;

  EXPECT_THROW(Utility::loadValue<bool>("option_vibrate_on_off"), SavedDataFormatError);
  EXPECT_THROW((Utility::loadDictionary<std::string, std::int32_t>("schduled_notification_id_data")),
               SavedDataFormatError);
  EXPECT_EQ(Utility::loadList<std::int32_t>("unlock_level_data"), (std::vector<std::int32_t>{0, 2}));

  // The key's file stays for the owner to read again as it likes; the copy is what the
  // owner's next save cannot touch.
  for (const auto& [key, text] : std::vector<std::pair<std::string, std::string>>{
           {"option_vibrate_on_off", "Tru"},
           {"schduled_notification_id_data", "a,1^a,2^"},
           {"unlock_level_data", "0,x,2,"}}) {
    EXPECT_EQ(Raw(key), text);
    EXPECT_EQ(Raw(key + ".corrupt"), text);
  }
  EXPECT_EQ(CountLog(capture, LogLevel::Error), 0) << "the owners say what they make of it";
  EXPECT_EQ(CountLog(capture, LogLevel::Warning, "NO x IS THERE"), 1);

  // A later damage replaces the older copy.
  Plant("option_vibrate_on_off", "Fals");
  EXPECT_THROW(Utility::loadValue<bool>("option_vibrate_on_off"), SavedDataFormatError);
  EXPECT_EQ(Raw("option_vibrate_on_off.corrupt"), "Fals");
}

// An empty file is the text of an empty list or map and of an empty string, but no switch or
// number is ever saved as nothing: for those it is damage.
TEST_F(StoreTest, AnEmptySwitchOrNumberIsSetAsideAndGivesTheDefault) {
  for (const char* key : {"view_Letter_data", "current_level_data", "unlock_level_data", "language",
                          "clear_nation_data_0"}) {
    Plant(key, "");
  }
  engine::Log::Capture capture;
  EXPECT_FALSE(Utility::loadValue<bool>("view_Letter_data"));
  EXPECT_EQ(Utility::loadValue<std::int32_t>("current_level_data"), 0);
  EXPECT_TRUE(Utility::loadList<std::int32_t>("unlock_level_data").empty());
  EXPECT_EQ(Utility::loadValue<std::string>("language"), "");
  EXPECT_TRUE((Utility::loadDictionary<std::string, std::string>("clear_nation_data_0").empty()));

  EXPECT_EQ(CountLog(capture, LogLevel::Error), 2);
  for (const char* key : {"view_Letter_data", "current_level_data"}) {
    EXPECT_EQ(CountLog(capture, LogLevel::Error, std::string(key) + ".corrupt"), 1) << key;
    EXPECT_FALSE(Utility::isValueStored(key)) << key << " reads as never saved";
    EXPECT_EQ(Raw(std::string(key) + ".corrupt"), "") << key;
  }
  for (const char* key : {"unlock_level_data", "language", "clear_nation_data_0"}) {
    EXPECT_TRUE(Utility::isValueStored(key)) << key << " is a well-formed empty value";
  }
}

// Every map entry is written with its '^' after it. A file cut inside its last entry may still
// read, as a shorter and wrong value ("Peru,3" of "Peru,30"): that entry is left out, with one
// error and a copy, and the whole entries before it load.
TEST_F(StoreTest, AMapCutInsideAnEntryLeavesThatEntryOut) {
  struct CutCase {
    std::string text;
    TextMap loads;
    bool reported;
  };
  const std::vector<CutCase> cases = {
      {"Chile,83.5:91.25^Peru,30^", {{"Chile", "83.5:91.25"}, {"Peru", "30"}}, false},
      {"Chile,83.5:91.25^Peru,3", {{"Chile", "83.5:91.25"}}, true},
      {"Chile,83.5:91.25^Pe", {{"Chile", "83.5:91.25"}}, true},
      {"Chile,83.5:91", {}, true},
      {"Chile,83.5:91.25^\r\n", {{"Chile", "83.5:91.25"}}, false},
  };
  for (const CutCase& c : cases) {
    SCOPED_TRACE(c.text);
    std::filesystem::remove(File("clear_nation_data_2.corrupt"));
    Plant("clear_nation_data_2", c.text);
    engine::Log::Capture capture;
    EXPECT_EQ((Utility::loadDictionary<std::string, std::string>("clear_nation_data_2")), c.loads);
    EXPECT_EQ(CountLog(capture, LogLevel::Error), c.reported ? 1 : 0);
    EXPECT_EQ(std::filesystem::exists(File("clear_nation_data_2.corrupt")), c.reported);
    if (c.reported) {
      EXPECT_EQ(Raw("clear_nation_data_2.corrupt"), c.text);
    }
    EXPECT_EQ(Raw("clear_nation_data_2"), c.text) << "the owner rewrites it at its next change";
  }
}

TEST_F(StoreTest, GoodTextKeepsNoCopy) {
  Plant("current_level_data", " 2 ");
  Plant("clear_nation_data_1", "a,1^b^,2^");
  Plant("review_Write", "\xEF\xBB\xBFTrue");  // an editor's byte-order mark
  EXPECT_EQ(Utility::loadValue<std::int32_t>("current_level_data"), 2);
  EXPECT_EQ((Utility::loadDictionary<std::string, std::string>("clear_nation_data_1").size()), 1u);
  EXPECT_TRUE(Utility::loadValue<bool>("review_Write"));
  EXPECT_EQ(FolderEntries(folder_),
            (std::vector<std::string>{"clear_nation_data_1", "current_level_data", "review_Write"}));
}

TEST_F(StoreTest, NoKeyCanNameADamagedCopyAndNoSaveOutgrowsAValue) {
  engine::Log::Capture capture;
  EXPECT_FALSE(Utility::IsValidKey("language.corrupt"));
  EXPECT_FALSE(Utility::saveValue("language.corrupt", "x"));
  EXPECT_FALSE(Utility::isValueStored("language.corrupt"));

  ASSERT_TRUE(Utility::saveValue("replay_json_file_name", std::string("old")));
  EXPECT_FALSE(Utility::saveValue("replay_json_file_name", std::string(Utility::largestValue + 1, 'r')));
  EXPECT_EQ(Raw("replay_json_file_name"), "old");
  EXPECT_EQ(CountLog(capture, LogLevel::Error, "replay_json_file_name"), 1);
  EXPECT_TRUE(Utility::saveValue("replay_json_file_name", std::string(Utility::largestValue, 'r')))
      << "the largest value itself is fine";
  EXPECT_EQ(Utility::loadString("replay_json_file_name")->size(), Utility::largestValue);
}

}  // namespace
}  // namespace quillmap::testing

namespace quillmap::testing {
namespace {

using engine::LogLevel;

// What is saved reads back as it was: a value that starts with a byte-order mark keeps it
// (loading drops one, an editor's), and a value that is not UTF-8 is refused instead of being
// written to be set aside at the next load.
TEST_F(StoreTest, EverySavedTextReadsBackAsItWas) {
  engine::Log::Capture capture;
  const std::string marked = std::string(Utility::kByteOrderMark) + "Lux";
  ASSERT_TRUE(Utility::saveValue("language", marked));
  EXPECT_EQ(Utility::loadValue<std::string>("language"), marked);
  ASSERT_TRUE(Utility::saveList<std::string>("clear_nation_not_apply_data", {marked, "Chile"}));
  EXPECT_EQ(Utility::loadList<std::string>("clear_nation_not_apply_data"), (std::vector<std::string>{marked, "Chile"}));

  ASSERT_TRUE(Utility::saveValue("replay_json_file_name", std::string("whole")));
  EXPECT_FALSE(Utility::saveValue("replay_json_file_name", std::string("\xFF\xFE half")));
  EXPECT_EQ(CountLog(capture, LogLevel::Error), 1);
  EXPECT_EQ(Utility::loadValue<std::string>("replay_json_file_name"), "whole");
}

}  // namespace
}  // namespace quillmap::testing
