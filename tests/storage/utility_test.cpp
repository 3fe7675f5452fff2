// The saved-data store's file texts, the way it reads what it (or an older build) wrote, and
// what it does with keys and files it must not trust.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "storage/store_fixture.h"
#include "storage/utility.h"

namespace quillmap::testing {
namespace {

using engine::LogLevel;
using IntMap = std::map<std::string, std::int32_t>;
using TextMap = std::map<std::string, std::string>;

// ---------------------------------------------------------------------------------------
// What each shape writes, and that it reads back the same.

struct WrittenCase {
  // Becomes part of the test's name, so it must be unique in the suite and hold just letters,
  // digits and underscores.
  const char* name;
  // The two functions hide the type being saved, so one test body can run switches, numbers,
  // texts, lists and maps alike.
  std::function<bool()> save;    // saves under "key"
  std::string expectedText;
  std::function<bool()> readsBack;  // loads "key" and compares with what was saved
};

class StoreWrites : public StoreTest, public ::testing::WithParamInterface<WrittenCase> {};

// Checks the text on the disk as well as the round trip. A load that undid a mistake made by the
// save would pass the round trip alone, and files of older builds would then no longer read.
TEST_P(StoreWrites, FileHoldsTheTextAndLoadsBack) {
  const WrittenCase& c = GetParam();
  ASSERT_TRUE(c.save());
  EXPECT_EQ(Raw("key"), c.expectedText);
  EXPECT_TRUE(Utility::isValueStored("key"));
  EXPECT_TRUE(c.readsBack());
  // The listing has to be exactly the key: a temporary left by the save would show up as a second
  // name.
  EXPECT_EQ(FolderEntries(folder_), std::vector<std::string>{"key"}) << "no temporary left";
}

// Builds the case for a single value. The lambdas hold copies, because they run during the test,
// long after this function and its arguments are gone.
template <SavedValue T>
WrittenCase ValueCase(const char* name, T value, std::string text) {
  return {name, [value] { return Utility::saveValue<T>("key", value); }, std::move(text),
          [value] { return Utility::loadValue<T>("key") == value; }};
}

// Builds the case for a list. The comparison is on the whole vector, so the order and any repeated
// elements have to survive too.
template <SavedValue T>
WrittenCase ListCase(const char* name, std::vector<T> list, std::string text) {
  return {name, [list] { return Utility::saveList<T>("key", list); }, std::move(text),
          [list] { return Utility::loadList<T>("key") == list; }};
}

// Builds the case for a map. std::map iterates in key order, so the expected text must list its
// entries sorted by key, whatever order the braces have.
template <SavedValue K, SavedValue V>
WrittenCase MapCase(const char* name, std::map<K, V> dic, std::string text) {
  return {name, [dic] { return Utility::saveDictionary<K, V>("key", dic); }, std::move(text),
          [dic] { return Utility::loadDictionary<K, V>("key") == dic; }};
}

// In a list each element is followed by a comma, the last one included, so {0} becomes "0,". In a
// map the key and value are joined by a comma and the entry ends with '^'. The type is spelled out
// for texts because a literal would otherwise be deduced as a pointer. The explicit length 5 keeps
// the NUL and what follows it: a, NUL, b, CR, LF.
INSTANTIATE_TEST_SUITE_P(
    Shapes, StoreWrites,
    ::testing::Values(
        ValueCase("BoolTrue", true, "True"), ValueCase("BoolFalse", false, "False"),
        ValueCase<std::int32_t>("IntPositive", 2, "2"),
        ValueCase<std::int32_t>("IntNegative", -42, "-42"),
        ValueCase<std::int32_t>("IntZero", 0, "0"),
        ValueCase<std::int32_t>("IntMin", INT32_MIN, "-2147483648"),
        ValueCase<std::int32_t>("IntMax", INT32_MAX, "2147483647"),
        ValueCase<std::string>("StringPlain", "English", "English"),
        // A single value is the whole file: separators, line feeds and bytes of any kind stay.
        ValueCase<std::string>("StringWithSeparators", "3:5;7:1;\n0:0.000:4:4:0;a,b^c",
                               "3:5;7:1;\n0:0.000:4:4:0;a,b^c"),
        ValueCase<std::string>("StringUtf8", "\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4 \xE6\x97\xA5",
                               "\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4 \xE6\x97\xA5"),
        ValueCase<std::string>("StringWithNulAndCr", std::string("a\0b\r\n", 5),
                               std::string("a\0b\r\n", 5)),
        ListCase<std::int32_t>("IntList", {3, 5}, "3,5,"),
        ListCase<std::int32_t>("IntListOne", {0}, "0,"),
        ListCase<std::int32_t>("IntListNegative", {-1, 2, -3}, "-1,2,-3,"),
        ListCase<std::int32_t>("IntListEmpty", {}, ""),
        ListCase<std::string>("StringList", {"Chile", "Peru"}, "Chile,Peru,"),
        ListCase<std::string>("StringListEmpty", {}, ""),
        ListCase<bool>("BoolList", {true, false}, "True,False,"),
        MapCase<std::string, std::string>("TextMap", {{"Chile", "41.5:50"}}, "Chile,41.5:50^"),
        MapCase<std::string, std::string>("TextMapTwo", {{"Chile", "41.5"}, {"Peru", "30"}},
                                          "Chile,41.5^Peru,30^"),
        MapCase<std::string, std::int32_t>("IntMap", {{"a", 1}, {"b", -2}}, "a,1^b,-2^"),
        MapCase<std::string, std::string>("MapEmpty", {}, "")),
    [](const ::testing::TestParamInfo<WrittenCase>& p) { return p.param.name; });

// A vector of pairs shows that the store writes entries in the order it is given them: zeta stays
// ahead of alpha, where sorting would swap them.
TEST_F(StoreTest, MapIsWrittenInItsOwnOrder) {
  const std::vector<std::pair<std::string, std::int32_t>> entries{{"zeta", 1}, {"alpha", 2}};
  // The extra parentheses keep the comma between the template arguments from splitting the macro's
  // argument.
  ASSERT_TRUE((Utility::saveDictionary<std::string, std::int32_t>("ids", entries)));
  EXPECT_EQ(Raw("ids"), "zeta,1^alpha,2^");
  // One entry is enough here, and more would make the expected text depend on the hash order.
  std::unordered_map<std::string, std::int32_t> one{{"only", 7}};
  ASSERT_TRUE((Utility::saveDictionary<std::string, std::int32_t>("ids", one)));
  EXPECT_EQ(Raw("ids"), "only,7^");
}

// The second text is far shorter than the first, 5 bytes after 1000, so any old bytes left behind
// it would show.
TEST_F(StoreTest, LaterSaveReplacesTheWholeFile) {
  ASSERT_TRUE(Utility::saveValue("key", std::string(1000, 'x')));
  ASSERT_TRUE(Utility::saveValue("key", "short"));
  EXPECT_EQ(Raw("key"), "short");
  // Saving an empty list leaves an empty file and does not delete the key.
  ASSERT_TRUE(Utility::saveList<std::int32_t>("key", {}));
  EXPECT_EQ(Raw("key"), "");
}

TEST_F(StoreTest, BytesAreStoredAsGiven) {
  // 0xFF cannot occur in UTF-8, so these bytes would be refused as a text value. Save and Load
  // take them unchecked, and the zero byte does not end them early.
  const Utility::Bytes bytes{0x00, 0xFF, 0x89, 'P', 'N', 'G', '\n'};
  ASSERT_TRUE(Utility::Save("blob", bytes));
  EXPECT_EQ(Utility::Load("blob"), bytes);
  // Empty bytes are a value of their own: the file stays and loads as empty. Saving nullopt is
  // what deletes a key.
  ASSERT_TRUE(Utility::Save("blob", Utility::Bytes{}));
  EXPECT_EQ(Utility::Load("blob"), Utility::Bytes{});
  EXPECT_EQ(Utility::loadString("blob"), "");
}

// Neither of the two folder levels exists at first. Asking for a key then just gives false, and
// the save creates both levels.
TEST_F(StoreTest, FolderIsMadeOnFirstSave) {
  const auto nested = folder_ / "not" / "yet";
  Utility::SetDataFolder(nested.string());
  EXPECT_FALSE(Utility::isValueStored("key"));
  ASSERT_TRUE(Utility::saveValue("key", 5));
  EXPECT_EQ(ReadRaw(nested / "key"), "5");
}

// ---------------------------------------------------------------------------------------
// Reading texts written by hand or by an older build.

struct ReadCase {
  // Part of the test's name, with the same limits as in WrittenCase.
  const char* name;
  std::string text;
  // A function and not an expected value, since the cases load different types.
  std::function<void()> check;  // runs against "key" holding the text
};

class StoreReads : public StoreTest, public ::testing::WithParamInterface<ReadCase> {};

// Plants the text past the store, so that it can be one the store itself would not write.
TEST_P(StoreReads, TextLoadsAs) {
  Plant("key", GetParam().text);
  GetParam().check();
}

// Lists and maps drop pieces that lack something instead of failing. "3,,5" gives 3 and 5. In
// "a,1^b^,2^" the piece "b" has no value and ",2" has no key, so a=1 is all that remains. A list
// may lack its final comma, but a map needs the '^' after its last entry, and a line break after
// that '^' does not count as a cut entry. Blanks around numbers and switches are ignored, while in
// a text they are part of the value.
INSTANTIATE_TEST_SUITE_P(
    Texts, StoreReads,
    ::testing::Values(
        ReadCase{"IntListSkipsEmptyPieces", "3,,5",
                 [] { EXPECT_EQ(Utility::loadList<std::int32_t>("key"), (std::vector{3, 5})); }},
        ReadCase{"IntListWithoutFinalComma", "1,2",
                 [] { EXPECT_EQ(Utility::loadList<std::int32_t>("key"), (std::vector{1, 2})); }},
        ReadCase{"IntListOfOnlyCommas", ",,,",
                 [] { EXPECT_TRUE(Utility::loadList<std::int32_t>("key").empty()); }},
        ReadCase{"IntListBlanksAroundNumbers", " 1 ,\t-2\n,",
                 [] { EXPECT_EQ(Utility::loadList<std::int32_t>("key"), (std::vector{1, -2})); }},
        ReadCase{"StringListSplitsAtEveryComma", "a,b,,c,",
                 [] {
                   EXPECT_EQ(Utility::loadList<std::string>("key"),
                             (std::vector<std::string>{"a", "b", "c"}));
                 }},
        ReadCase{"MapSkipsPiecesWithoutKeyOrValue", "a,1^b^,2^",
                 [] { EXPECT_EQ((Utility::loadDictionary<std::string, std::int32_t>("key")),
                                (IntMap{{"a", 1}})); }},
        ReadCase{"MapIgnoresPartsAfterTheSecond", "Chile,41.5,extra^Peru,30^",
                 [] { EXPECT_EQ((Utility::loadDictionary<std::string, std::string>("key")),
                                (TextMap{{"Chile", "41.5"}, {"Peru", "30"}})); }},
        ReadCase{"MapSkipsEmptyValue", "a,^b,2^",
                 [] { EXPECT_EQ((Utility::loadDictionary<std::string, std::string>("key")),
                                (TextMap{{"b", "2"}})); }},
        ReadCase{"MapWithAnEditorsFinalLineBreak", "a,1^b,2^\n",
                 [] { EXPECT_EQ((Utility::loadDictionary<std::string, std::string>("key")),
                                (TextMap{{"a", "1"}, {"b", "2"}})); }},
        ReadCase{"MapOfOnlyCarets", "^^",
                 [] { EXPECT_TRUE((Utility::loadDictionary<std::string, std::int32_t>("key")).empty()); }},
        ReadCase{"BoolLowerCase", "true", [] { EXPECT_TRUE(Utility::loadValue<bool>("key")); }},
        ReadCase{"BoolMixedCaseWithBlanks", "  fALSe\n",
                 [] { EXPECT_FALSE(Utility::loadValue<bool>("key")); }},
        ReadCase{"BoolUpperCaseWithBlanks", " TRUE ",
                 [] { EXPECT_TRUE(Utility::loadValue<bool>("key")); }},
        ReadCase{"BoolEmptyFile", "", [] { EXPECT_FALSE(Utility::loadValue<bool>("key")); }},
        ReadCase{"IntEmptyFile", "", [] { EXPECT_EQ(Utility::loadValue<std::int32_t>("key"), 0); }},
        ReadCase{"IntWithBlanksAndSign", " -7\r\n",
                 [] { EXPECT_EQ(Utility::loadValue<std::int32_t>("key"), -7); }},
        ReadCase{"IntWithPlus", "+12", [] { EXPECT_EQ(Utility::loadValue<std::int32_t>("key"), 12); }},
        ReadCase{"IntLeadingZeros", "007", [] { EXPECT_EQ(Utility::loadValue<std::int32_t>("key"), 7); }},
        ReadCase{"EmptyStringCountsAsNone", "",
                 [] {
                   // An empty file loads as an empty text and still counts as stored. loadString
                   // gives "" here but nullopt for a missing key, which is how a caller can tell
                   // the two apart.
                   EXPECT_EQ(Utility::loadValue<std::string>("key"), "");
                   EXPECT_TRUE(Utility::isValueStored("key"));
                   EXPECT_EQ(Utility::loadString("key"), "");
                 }},
        ReadCase{"StringKeepsBlanks", " Korean ",
                 [] { EXPECT_EQ(Utility::loadValue<std::string>("key"), " Korean "); }}),
    [](const ::testing::TestParamInfo<ReadCase>& p) { return p.param.name; });

// The typed loads return plain defaults, so a missing number looks like a saved 0. A caller that
// needs to know the difference has to use isValueStored, loadString or Load.
TEST_F(StoreTest, MissingKeysGiveTheDefaults) {
  EXPECT_FALSE(Utility::isValueStored("missing"));
  EXPECT_EQ(Utility::loadString("missing"), std::nullopt);
  EXPECT_EQ(Utility::Load("missing"), std::nullopt);
  EXPECT_FALSE(Utility::loadValue<bool>("missing"));
  EXPECT_EQ(Utility::loadValue<std::int32_t>("missing"), 0);
  EXPECT_EQ(Utility::loadValue<std::string>("missing"), "");
  EXPECT_TRUE(Utility::loadList<std::int32_t>("missing").empty());
  EXPECT_TRUE(Utility::loadList<std::string>("missing").empty());
  EXPECT_TRUE((Utility::loadDictionary<std::string, std::int32_t>("missing")).empty());
  EXPECT_TRUE(FolderEntries(folder_).empty()) << "loading creates nothing";
}

// One bad element does not cost the whole list: "1,x,2," still loads as 1 and 2, and the warning
// quotes the piece that was dropped.
TEST_F(StoreTest, UnreadableListElementIsSkippedWithOneWarning) {
  Plant("key", "1,x,2,");
  engine::Log::Capture capture;
  EXPECT_EQ(Utility::loadList<std::int32_t>("key"), (std::vector{1, 2}));
  EXPECT_EQ(CountLog(capture, LogLevel::Warning), 1);
  EXPECT_EQ(CountLog(capture, LogLevel::Warning, ": NO x IS THERE"), 1);

  // The capture is still the one from above and holds the first warning, so the last count
  // searches for the new piece and not for the level alone.
  Plant("key", "True,maybe,false,");
  EXPECT_EQ(Utility::loadList<bool>("key"), (std::vector{true, false}));
  EXPECT_EQ(CountLog(capture, LogLevel::Warning, ": NO maybe IS THERE"), 1);
}

// A malformed value is not guessed at: the load fails and the caller's step ends there.
struct MalformedCase {
  const char* name;
  std::string text;
  // The loaded value is thrown away, since the exception is all that matters here.
  std::function<void()> load;
};

class StoreRefusesMalformed : public StoreTest,
                              public ::testing::WithParamInterface<MalformedCase> {};

// The exception is the whole report to the caller. The store logs no error of its own and leaves
// the key's file as it was, so the owner decides what to do next.
TEST_P(StoreRefusesMalformed, LoadThrowsAndLeavesTheFile) {
  Plant("key", GetParam().text);
  engine::Log::Capture capture;
  EXPECT_THROW(GetParam().load(), SavedDataFormatError);
  EXPECT_EQ(Raw("key"), GetParam().text) << "the store does not repair the file";
  EXPECT_EQ(CountLog(capture, LogLevel::Error), 0);
}

// The range cases lie one step outside 32 bits: 2147483648 is the largest value plus 1, and
// -2147483649 the smallest minus 1. IntHuge does not fit 64 bits either, so parsing into a wider
// type first would not be enough. In a map one unreadable value fails the whole load, although
// "a,1" before it is good, whereas a list skips such an element. A repeated key fails too, instead
// of the last entry winning.
INSTANTIATE_TEST_SUITE_P(
    Texts, StoreRefusesMalformed,
    ::testing::Values(
        MalformedCase{"IntWithLetters", "12abc", [] { Utility::loadValue<std::int32_t>("key"); }},
        MalformedCase{"IntDecimal", "2.5", [] { Utility::loadValue<std::int32_t>("key"); }},
        MalformedCase{"IntOnlySign", "-", [] { Utility::loadValue<std::int32_t>("key"); }},
        MalformedCase{"IntInnerBlank", "1 2", [] { Utility::loadValue<std::int32_t>("key"); }},
        MalformedCase{"IntTooLarge", "2147483648", [] { Utility::loadValue<std::int32_t>("key"); }},
        MalformedCase{"IntTooSmall", "-2147483649", [] { Utility::loadValue<std::int32_t>("key"); }},
        MalformedCase{"IntHuge", "99999999999999999999999", [] { Utility::loadValue<std::int32_t>("key"); }},
        MalformedCase{"BoolWord", "yes", [] { Utility::loadValue<bool>("key"); }},
        MalformedCase{"BoolNumber", "1", [] { Utility::loadValue<bool>("key"); }},
        MalformedCase{"MapValue", "a,1^b,x^",
                      [] { Utility::loadDictionary<std::string, std::int32_t>("key"); }},
        MalformedCase{"MapRepeatedKey", "a,1^a,2^",
                      [] { Utility::loadDictionary<std::string, std::int32_t>("key"); }}),
    [](const ::testing::TestParamInfo<MalformedCase>& p) { return p.param.name; });

// Calls the parser directly, with no file involved. Both ends of the range must still parse, with
// blanks around the number too, and nullopt, the result of reading a missing key, turns into the
// type's default.
TEST_F(StoreTest, ExtremeIntsParseAtTheEdges) {
  EXPECT_EQ(Utility::parseValue<std::int32_t>("-2147483648"), INT32_MIN);
  EXPECT_EQ(Utility::parseValue<std::int32_t>(" 2147483647 "), INT32_MAX);
  EXPECT_EQ(Utility::parseValue<std::int32_t>(std::nullopt), 0);
  EXPECT_EQ(Utility::parseValue<std::string>(std::nullopt), "");
}

// ---------------------------------------------------------------------------------------
// Deleting.

TEST_F(StoreTest, ResetDeletesTheFileAndIsHarmlessWhenMissing) {
  ASSERT_TRUE(Utility::saveValue("key", true));
  EXPECT_TRUE(Utility::resetSavedData("key"));
  EXPECT_FALSE(Raw("key").has_value());
  EXPECT_FALSE(Utility::isValueStored("key"));
  EXPECT_FALSE(Utility::loadValue<bool>("key"));

  // Started after the first delete, so the log check covers just the deletes that find no file.
  // Those count as success, because the key is gone either way.
  engine::Log::Capture capture;
  EXPECT_TRUE(Utility::resetSavedData("key"));
  EXPECT_TRUE(Utility::resetSavedData("never_saved"));
  EXPECT_TRUE(FolderEntries(folder_).empty());
  EXPECT_EQ(CountLog(capture, LogLevel::Error), 0);
}

// nullopt means no value, for texts and bytes alike, and removes the file instead of writing an
// empty one.
TEST_F(StoreTest, SavingNoValueDeletes) {
  ASSERT_TRUE(Utility::saveString("a", "x"));
  ASSERT_TRUE(Utility::Save("b", Utility::Bytes{1}));
  EXPECT_TRUE(Utility::saveString("a", std::nullopt));
  EXPECT_TRUE(Utility::Save("b", std::nullopt));
  EXPECT_TRUE(FolderEntries(folder_).empty());
}

// ---------------------------------------------------------------------------------------
// Keys are file names inside the data folder, never a way out of it.

class StoreRefusesKey : public StoreTest, public ::testing::WithParamInterface<std::string> {};

// Tries each operation with a bad key and then checks the disk both inside the data folder and one
// level above it.
TEST_P(StoreRefusesKey, NothingIsTouchedAndAnErrorIsLogged) {
  const std::string key = GetParam();
  const auto outside = folder_ / "outside";
  std::filesystem::create_directories(outside);
  // The data folder sits one level deeper than usual, so that "../victim" would reach a real file
  // if the store followed it.
  Utility::SetDataFolder((outside / "data").string());
  std::filesystem::create_directories(outside / "data");
  WriteRaw(outside / "victim", "keep");

  engine::Log::Capture capture;
  EXPECT_FALSE(Utility::IsValidKey(key));
  EXPECT_FALSE(Utility::saveString(key, "x"));
  EXPECT_FALSE(Utility::saveValue(key, 1));
  EXPECT_FALSE(Utility::resetSavedData(key));
  EXPECT_EQ(Utility::loadString(key), std::nullopt);
  EXPECT_FALSE(Utility::isValueStored(key));
  EXPECT_EQ(Utility::loadValue<std::int32_t>(key), 0);
  // Two saves, one delete and three loads make 6 refusals, each with its own entry. IsValidKey
  // just answers and logs nothing.
  EXPECT_EQ(CountLog(capture, LogLevel::Error, "refused"), 6);

  EXPECT_TRUE(FolderEntries(outside / "data").empty());
  // No new name may appear next to the data folder, which covers the keys that try to climb out of
  // it.
  EXPECT_EQ(FolderEntries(outside), (std::vector<std::string>{"data", "victim"}));
  EXPECT_EQ(ReadRaw(outside / "victim"), "keep");
}

// The explicit length keeps the NUL inside the key. Passed on as a C string, that key would end
// there and name "victim" instead. "language.saving~" has the form of the store's own temporary
// for the key "language", so saving under it could clash with a save of that key or be swept as a
// leftover.
INSTANTIATE_TEST_SUITE_P(Keys, StoreRefusesKey,
                         ::testing::Values(std::string(), std::string("."), std::string(".."),
                                           std::string("../victim"), std::string("a/b"),
                                           std::string("/tmp/x"), std::string("..\\victim"),
                                           std::string("victim\0.txt", 10),
                                           std::string("language.saving~")));

TEST_F(StoreTest, OrdinaryKeysAreAccepted) {
  // These come close to the refused keys but are plain file names: the dots in "a..b" are no path
  // step, and "x.saving" lacks the '~' that marks a temporary.
  for (const std::string key : {"option_sfx_on_off", "clear_nation_data_2", ".hidden", "a..b",
                                "review_Write", "x.saving", "\xED\x95\x9C"}) {
    EXPECT_TRUE(Utility::IsValidKey(key)) << key;
    EXPECT_TRUE(Utility::saveValue(key, true)) << key;
    EXPECT_TRUE(Utility::loadValue<bool>(key)) << key;
  }
}

// ---------------------------------------------------------------------------------------
// The leftovers of a save that was cut short.

TEST_F(StoreTest, LeftoverTemporaryIsIgnoredAndSweptOnFirstUse) {
  Plant("language", "Korean");
  Plant("language.saving~", "Japa");           // the save that never finished
  Plant("view_Letter_data.saving~", "");       // a save of a key that never existed
  Plant("screenshot.png", "not ours");
  // Naming the folder again, even the same one, makes the store sweep once more. Without this line
  // the test would rest on when the fixture's own call took effect.
  Utility::SetDataFolder(folder_.string());    // as a fresh start of the game

  engine::Log::Capture capture;
  EXPECT_EQ(Utility::loadValue<std::string>("language"), "Korean");
  EXPECT_FALSE(Utility::isValueStored("view_Letter_data"));
  // Both temporaries are gone, also the one whose key has no file. The screenshot stays, because
  // the sweep goes by the ending of the name and not by what the store knows.
  EXPECT_EQ(FolderEntries(folder_), (std::vector<std::string>{"language", "screenshot.png"}));
  EXPECT_EQ(CountLog(capture, LogLevel::Error), 0);

  // Later in the same run nothing is swept again: a leftover now stays until the next start.
  Plant("language.saving~", "x");
  EXPECT_EQ(Utility::loadValue<std::string>("language"), "Korean");
  // Still there after the load: the folder was not set again, so no new sweep was due.
  EXPECT_TRUE(Raw("language.saving~").has_value());
  // The temporary's name is derived from the key, so this save writes over the leftover and then
  // renames it to "language". That is why nothing remains to be swept.
  ASSERT_TRUE(Utility::saveValue("language", "Japanese"));  // its own temporary replaces it
  EXPECT_EQ(FolderEntries(folder_), (std::vector<std::string>{"language", "screenshot.png"}));
  EXPECT_EQ(Raw("language"), "Japanese");
}

// The save is for another key than the leftover's, so this also shows that the sweep covers the
// whole folder and not just the key in use.
TEST_F(StoreTest, FirstSaveSweepsToo) {
  Plant("a.saving~", "junk");
  Utility::SetDataFolder(folder_.string());
  ASSERT_TRUE(Utility::saveValue("b", 1));
  EXPECT_EQ(FolderEntries(folder_), std::vector<std::string>{"b"});
}

}  // namespace
}  // namespace quillmap::testing
