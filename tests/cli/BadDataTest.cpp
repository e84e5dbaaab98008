// Data that cannot be read or do not fit: a clear message that names the place, the right exit
// status, nothing on standard output, no new file, and an older output file kept whole.
#include <gtest/gtest.h>

#include "Program.h"

namespace cli_tests {

// One thing that is wrong with the data, and what the message must name.
struct BadData {
  std::string name;
  std::string file;  // as the command line names it
  std::string content;
  std::string schema = {};
  std::vector<std::string> options = {};
  int status = 3;
  std::vector<std::string> named = {};
};

void PrintTo(const BadData& bad, std::ostream* out) {
  *out << bad.name;
}

namespace {

constexpr const char* command = "PROPORTIONS /ONESAMPLE v TESTTYPES=NONE";
constexpr const char* older = "an older result\n";

const std::string good = "v,w,s\n1,1,a\n0,2,b\n";

const std::vector<BadData> cases = {
    {"NoSuchFile", "none.csv", "", {}, {}, 3, {"none.csv"}},
    {"NoKnownKind", "data.xyz", good, {}, {}, 3, {"data.xyz"}},
    {"AnEmptyFile", "data.csv", "", {}, {}, 3, {"data.csv"}},
    {"ARaggedRow", "data.csv", "v,w\n1,2\n3\n4,5\n", {}, {}, 3, {"data.csv", "line 3"}},
    {"ARowTooLong", "data.csv", "v,w\n1,2\n3,4,5\n", {}, {}, 3, {"data.csv", "line 3"}},
    {"AnOpenQuote", "data.csv", "v,s\n1,\"open\n0,b\n", {}, {}, 3, {"data.csv"}},
    {"TextAfterAQuote", "data.csv", "v,s\n1,\"a\"b\n0,b\n", {}, {}, 3, {"data.csv", "line 2"}},
    {"InvalidUtf8", "data.csv", "v,s\n1,a\n0,\xff\xfe\n", {}, {}, 3, {"data.csv", "UTF-8"}},
    {"InvalidUtf8InTheHeader", "data.csv", "v,\xe4s\n1,a\n0,b\n", {}, {}, 3, {"data.csv"}},
    {"DuplicateColumns", "data.csv", "v,w,v\n1,2,3\n", {}, {}, 3, {"data.csv", " v"}},
    {"ANumberTooLargeToBeExact",
     "data.csv",
     "v\n1\n9007199254740993\n",
     {},
     {},
     3,
     {"9007199254740993", "row 2", " v"}},
    {"AStringTooLong",
     "data.csv",
     "v,n\n" + std::string(32768, 'x') + ",1\ny,1\n",
     {},
     {},
     3,
     {"row 1", " v", "32768"}},
    {"AStringWiderThanDeclared",
     "data.csv",
     "v,n\nlong,1\ny,1\n",
     R"({"fields": [{"name": "v", "type": "string", "constraints": {"maxLength": 2}}]})",
     {},
     3,
     {"row 1", " v"}},
    {"AStringWeight", "data.csv", good, {}, {"--weight", "s"}, 3, {" s "}},
    {"AnUnknownWeight", "data.csv", good, {}, {"--weight", "weigth"}, 2, {"weigth"}},
    {"AnUnknownSplit", "data.csv", good, {}, {"--split", "region"}, 2, {"region"}},
    {"ASplitTwice", "data.csv", good, {}, {"--split", "s,s"}, 2, {" s "}},
    {"ASchemaThatIsNoJson",
     "data.csv",
     good,
     "{\"fields\": [",
     {},
     3,
     {"data.schema.json", "line"}},
    {"ASchemaOfAnotherForm",
     "data.csv",
     good,
     R"({"fields": {"v": 1}})",
     {},
     3,
     {"data.schema.json", "fields"}},
    {"ASchemaOfOtherColumns",
     "data.csv",
     good,
     R"({"fields": [{"name": "vv", "type": "number"}]})",
     {},
     3,
     {"data.schema.json", "vv"}},
    {"ASchemaOfAnotherType",
     "data.csv",
     "v,w\n1,1\nyes,2\n",
     R"({"fields": [{"name": "v", "type": "number"}]})",
     {},
     3,
     {"data.csv", "row 2", " v", "yes"}},
    {"ASchemaWithABadLabel",
     "data.csv",
     good,
     R"({"fields": [{"name": "v", "type": "integer", "categories": [{"value": "x", "label": "y"}]}]})",
     {},
     3,
     {"data.schema.json", " v"}},
    {"ASchemaFileThatIsNotThere",
     "data.csv",
     good,
     {},
     {"--schema", "none.json"},
     3,
     {"none.json"}},
};

class BadDataRuns : public testing::TestWithParam<BadData> {
 protected:
  void SetUp() override {
    if (GetParam().name != "NoSuchFile") {
      folder_.write(GetParam().file, GetParam().content);
    }
    if (!GetParam().schema.empty()) {
      folder_.write("data.schema.json", GetParam().schema);
    }
  }

  Outcome runWith(const std::vector<std::string>& extra) const {
    Call call{.arguments = {"run", GetParam().file, "-c", command},
              .folder = folder_.path(),
              .input = {}};
    for (const auto* words : {&GetParam().options, &extra}) {
      call.arguments.insert(call.arguments.end(), words->begin(), words->end());
    }
    return run(call);
  }

  Folder folder_;
};

TEST_P(BadDataRuns, AreRefusedWithAMessage) {
  for (const char* delivery : {"--quiet", "--case-by-case"}) {
    const Outcome outcome = runWith({delivery});
    EXPECT_EQ(outcome.status, GetParam().status);
    EXPECT_TRUE(outcome.out.empty()) << outcome.out;
    for (const std::string& word : GetParam().named) {
      EXPECT_NE(outcome.err.find(word), std::string::npos) << word << " in: " << outcome.err;
    }
  }
}

TEST_P(BadDataRuns, LeaveOlderResultsWhole) {
  folder_.write("results.txt", older);
  const auto before = folder_.files();
  EXPECT_EQ(runWith({"-o", "results.txt"}).status, GetParam().status);
  EXPECT_EQ(contentOf(folder_.path() / "results.txt"), older);
  EXPECT_EQ(folder_.files(), before);
  EXPECT_EQ(runWith({"-o", "new.txt"}).status, GetParam().status);
  EXPECT_EQ(folder_.files(), before);
}

INSTANTIATE_TEST_SUITE_P(All, BadDataRuns, testing::ValuesIn(cases),
                         [](const auto& tested) { return tested.param.name; });

// A string of the greatest length is still held.
TEST(GoodData, HoldsStringsOf32767Bytes) {
  const Folder folder;
  folder.write("data.csv", "v,n\n" + std::string(32767, 'x') + ",1\ny,1\n");
  const Outcome outcome =
      run({.arguments = {"run", "data.csv", "-c", command}, .folder = folder.path(), .input = {}});
  EXPECT_EQ(outcome.status, 0) << outcome.err.substr(0, 1000);
}

TEST(GoodData, ComesFromStandardInput) {
  const Outcome outcome = run({.arguments = {"run", "-", "-c", command, "--format", "json"},
                               .folder = {},
                               .input = "v\n1\n0\n1\n"});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(document(outcome)["data"]["cases"]["read"], 3);
}

TEST(GoodData, ComesFromTabSeparatedFilesAndJson) {
  const Folder folder;
  folder.write("data.tsv", "v\tn\n1\t1\n0\t1\n1\t1\n");
  folder.write("data.json", R"([{"v": 1}, {"v": 0}, {"v": 1}])");
  folder.write("part1.csv", "v\n1\n0\n");
  folder.write("part2.csv", "v\n1\n");
  for (const char* file : {"data.tsv", "data.json", "part*.csv"}) {
    const Outcome outcome = run({.arguments = {"run", file, "-c", command, "--format", "json"},
                                 .folder = folder.path(),
                                 .input = {}});
    ASSERT_EQ(outcome.status, 0) << file << ": " << outcome.err;
    const auto got = document(outcome);
    EXPECT_EQ(got["tables"][0]["cells"][0]["value"], 2) << file;
    EXPECT_EQ(got["tables"][0]["cells"][1]["value"], 3) << file;
  }
}

TEST(RefusedAddresses, NeverShowThePassword) {
  const Outcome outcome = run({"run", "https://me:secret@127.0.0.1/data.csv", "-c", command});
  EXPECT_EQ(outcome.status, 3);
  EXPECT_TRUE(outcome.out.empty()) << outcome.out;
  EXPECT_EQ(outcome.err.find("secret"), std::string::npos) << outcome.err;
}

TEST(Infinities, CountAsMissingWithAWarning) {
  const Folder folder;
  folder.write("data.csv", "v\n1\n0\ninf\nnan\n");
  folder.write("data.schema.json", R"({"fields": [{"name": "v", "type": "number"}]})");
  const Outcome outcome = run({.arguments = {"run", "data.csv", "-c", command, "--format", "json"},
                               .folder = folder.path(),
                               .input = {}});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  const auto got = document(outcome);
  EXPECT_EQ(got["tables"][0]["cells"][1]["value"], 2);
  ASSERT_EQ(got["messages"].size(), 1);
  EXPECT_EQ(got["messages"][0]["severity"], "warning");
  EXPECT_EQ(got["data"]["cases"]["missing"]["v"]["system"], 2);
}

}  // namespace
}  // namespace cli_tests
