// Every way in which data can be bad gets its own message, with the place where there is one.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Support.h"
#include "embedded/data/DataMessages.h"

namespace embedded::data {
namespace {

using BadInput = DataTest;
using Arguments = std::vector<std::string>;

Failure failureOfReading(const std::string& address) {
  return failureOf([&] { readAll(optionsFor(address)); });
}

TEST_F(BadInput, NoSuchFile) {
  const Failure failure = failureOfReading(path("none.csv"));
  EXPECT_EQ(failure.id, messages::noSuchFile.id);
  EXPECT_EQ(failure.kind, ErrorKind::Data);
}

TEST_F(BadInput, PatternWithoutFiles) {
  EXPECT_EQ(failureOfReading(path("*.csv")).id, messages::noSuchFile.id);
}

TEST_F(BadInput, Folder) {
  std::filesystem::create_directory(path("folder.csv"));
  EXPECT_EQ(failureOfReading(path("folder.csv")).id, messages::notAFile.id);
}

TEST_F(BadInput, UnknownKindOfFile) {
  EXPECT_EQ(failureOfReading(write("data.txt", "a\n1\n")).id, messages::unknownKind.id);
}

TEST_F(BadInput, FilesOfSeveralKinds) {
  write("d1.csv", "a\n1\n");
  write("d2.tsv", "a\n1\n");
  EXPECT_EQ(failureOfReading(path("d*")).id, messages::mixedFiles.id);
}

TEST_F(BadInput, NetworkAddressIsRefusedWithoutItsPassword) {
  const Failure failure = failureOfReading("https://me:secret@example.org/x.csv");
  EXPECT_EQ(failure.id, messages::refusedUrl.id);
  EXPECT_EQ(failure.arguments, Arguments{"https://me@example.org/x.csv"});
}

TEST_F(BadInput, EmptyFile) {
  EXPECT_EQ(failureOfReading(write("e.csv", "")).id, messages::emptyFile.id);
}

TEST_F(BadInput, BlankHeader) {
  EXPECT_EQ(failureOfReading(write("b.csv", "  \n1\n")).id, messages::badHeader.id);
}

TEST_F(BadInput, TooFewFields) {
  const std::string file = write("r.csv", "a,b\n1,x\n2\n3,z\n");
  const Failure failure = failureOfReading(file);
  EXPECT_EQ(failure.id, messages::raggedRow.id);
  EXPECT_EQ(failure.arguments, (Arguments{file, "3", "b", "2"}));
}

TEST_F(BadInput, TooManyFields) {
  const std::string file = write("r.csv", "a,b\n1,x\n2,y\n3,z,9\n");
  const Failure failure = failureOfReading(file);
  EXPECT_EQ(failure.id, messages::raggedRow.id);
  EXPECT_EQ(failure.arguments, (Arguments{file, "4", "3", "2"}));
}

TEST_F(BadInput, RaggedRowFarDown) {
  std::string content = "a,b\n";
  for (int i = 0; i < 60000; ++i) content += "1,2\n";
  const Failure failure = failureOfReading(write("r.csv", content + "1\n"));
  EXPECT_EQ(failure.id, messages::raggedRow.id);
  EXPECT_EQ(failure.arguments.at(1), "60002");
}

TEST_F(BadInput, RaggedRowInTheSecondOfTwoFiles) {
  write("p1.csv", "a,b\nx,1\n");
  write("p2.csv", "a,b\nx\n");
  const Failure failure = failureOfReading(path("p*.csv"));
  EXPECT_EQ(failure.id, messages::raggedRow.id);
  EXPECT_EQ(failure.arguments, (Arguments{path("p*.csv"), "2", "b", "2"}));
}

TEST_F(BadInput, RaggedRowBehindAColumnWithoutAnyValue) {
  for (const std::string nothing : {"", "\"\""}) {
    std::string content = "a,b\n";
    for (int i = 0; i < 30000; ++i) content += "x," + nothing + "\n";
    const Failure failure = failureOfReading(write("r.csv", content + "x\n"));
    EXPECT_EQ(failure.id, messages::raggedRow.id);
    EXPECT_EQ(failure.arguments.at(1), "30002");
  }
}

TEST_F(BadInput, QuoteThatNeverEnds) {
  const Failure failure = failureOfReading(write("q.csv", "a,b\n1,x\n2,\"abc\n3,z\n"));
  EXPECT_EQ(failure.id, messages::badQuotes.id);
  EXPECT_EQ(failure.arguments.at(1), "3");
  EXPECT_EQ(failure.arguments.at(2), "b");
}

TEST_F(BadInput, TextBehindAQuote) {
  const Failure failure = failureOfReading(write("q.csv", "a,b\n1,x\n2,\"ab\"c\n3,z\n"));
  EXPECT_EQ(failure.id, messages::badQuotes.id);
  EXPECT_EQ(failure.arguments.at(1), "3");
}

TEST_F(BadInput, QuoteInTheHeaderThatNeverEnds) {
  EXPECT_EQ(failureOfReading(write("q.csv", "a,\"b\n1,x\n")).id, messages::badQuotes.id);
}

TEST_F(BadInput, InvalidUtf8) {
  const Failure failure = failureOfReading(write("u.csv", "a,b\n1,x\n2,y\xff\n"));
  EXPECT_EQ(failure.id, messages::badEncoding.id);
  EXPECT_EQ(failure.arguments.at(1), "3");
  EXPECT_EQ(failure.arguments.at(2), "b");
}

TEST_F(BadInput, InvalidUtf8InTheHeader) {
  EXPECT_EQ(failureOfReading(write("u.csv", "a\xff,b\n1,x\n")).id, messages::badEncoding.id);
}

TEST_F(BadInput, DuplicateColumns) {
  EXPECT_EQ(failureOfReading(write("d.csv", "a,b,a\n1,2,3\n")).id, messages::duplicateColumn.id);
}

TEST_F(BadInput, DuplicateColumnsButForCapitals) {
  EXPECT_EQ(failureOfReading(write("d.csv",
                                   "gr\xc3\xb6\xc3\x9f"
                                   "e,GR\xc3\x96SSE\n1,2\n"))
                .id,
            messages::duplicateColumn.id);
}

TEST_F(BadInput, DuplicateColumnsOfParquet) {
  EXPECT_EQ(failureOfReading(parquet("d.parquet", "SELECT 1 AS a, 2 AS b")).id, "");
  const Failure failure = failureOf([&] {
    Engine engine({});
    engine.rows("COPY (SELECT 1 AS a, 2 AS \"A\") TO " + duckDbDialect.text(path("e.parquet")));
    readAll(optionsFor(path("e.parquet")));
  });
  // The writer renames the second one itself, so that there is nothing left to refuse.
  EXPECT_TRUE(failure.id.empty() || failure.id == messages::duplicateColumn.id);
}

TEST_F(BadInput, FilesWithOtherColumns) {
  write("p1.csv", "a,b\n1,2\n");
  write("p2.csv", "a,c\n1,2\n");
  EXPECT_EQ(failureOfReading(path("p*.csv")).id, messages::otherHeader.id);
}

TEST_F(BadInput, ValueOfAnotherTypeFarDown) {
  std::string content = "a\n";
  for (int i = 0; i < 30000; ++i) content += "1\n";
  const std::string file = write("v.csv", content + "maybe\n");
  const Failure failure = failureOfReading(file);
  EXPECT_EQ(failure.id, messages::badValue.id);
  EXPECT_EQ(failure.arguments, (Arguments{file, "30001", "a", "maybe"}));
}

TEST_F(BadInput, WholeNumberThatADoubleCannotHold) {
  const std::string file = write("n.csv", "a\n1\n9007199254740993\n");
  const Failure failure = failureOfReading(file);
  EXPECT_EQ(failure.id, messages::inexactNumber.id);
  EXPECT_EQ(failure.arguments, (Arguments{file, "2", "a", "9007199254740993"}));
}

TEST_F(BadInput, LargeNumbersThatADoubleCanHoldAreAllRight) {
  const Seen seen = readAll(
      optionsFor(write("n.csv", "a\n9007199254740992\n9007199254740994\n"), CaseMode::CaseByCase));
  EXPECT_EQ(seen.cases.at(1).at(0), output::shortest(9007199254740994.0));
}

TEST_F(BadInput, WholeNumbersOfTypedColumns) {
  for (const std::string type :
       {"BIGINT", "UBIGINT", "HUGEINT", "DECIMAL(38,0)", "DECIMAL(18,0)"}) {
    const std::string file =
        parquet("n.parquet",
                "SELECT v::" + type + " AS a FROM (VALUES (1), (NULL), (9007199254740993)) t(v)");
    for (const CaseMode mode : {CaseMode::CaseByCase, CaseMode::Patterns}) {
      const Failure failure = failureOf([&] { readAll(optionsFor(file, mode)); });
      // The file keeps 128 bits as a double or a decimal.
      if (type == "HUGEINT") continue;
      EXPECT_EQ(failure.id, messages::inexactNumber.id) << type;
      ASSERT_EQ(failure.arguments.size(), 4U);
      EXPECT_EQ(failure.arguments[1], "3");
      EXPECT_EQ(failure.arguments[3], "9007199254740993");
    }
  }
}

TEST_F(BadInput, WeightThatADoubleCannotHold) {
  const std::string file = write("n.csv", "a,w\n1,1\n1,-9007199254740993\n");
  for (const CaseMode mode : {CaseMode::CaseByCase, CaseMode::Patterns}) {
    DataOptions options = optionsFor(file, mode);
    options.weight = "w";
    const Failure failure = failureOf([&] { readAll(options, {"a"}); });
    EXPECT_EQ(failure.id, messages::inexactNumber.id);
    EXPECT_EQ(failure.arguments.at(1), "2");
  }
}

TEST_F(BadInput, StringOfMoreThan32767Bytes) {
  const std::string file = write("s.csv", "a\nx\n" + std::string(32768, 'y') + "\n");
  const Failure failure = failureOfReading(file);
  EXPECT_EQ(failure.id, messages::longString.id);
  EXPECT_EQ(failure.arguments, (Arguments{file, "2", "a", "32768"}));
  EXPECT_EQ(failureOfReading(write("s.csv", "a\n" + std::string(32767, 'y') + "\n")).id, "");
}

TEST_F(BadInput, ListsStructsAndBlobsAreRefusedByNameWhenUsed) {
  const std::string file =
      parquet("l.parquet", "SELECT 1 AS a, [1] AS l, {'x': 1} AS s, 'z'::BLOB AS b");
  EXPECT_EQ(failureOf([&] { readAll(optionsFor(file), {"a"}); }).id, "");
  for (const std::string name : {"l", "s", "b"}) {
    const Failure failure = failureOf([&] { readAll(optionsFor(file), {"a", name}); });
    EXPECT_EQ(failure.id, messages::unsupportedType.id);
    EXPECT_EQ(failure.arguments.at(0), name);
  }
}

TEST_F(BadInput, UnknownWeightAndSplitVariablesAreWrongUsage) {
  DataOptions options = optionsFor(write("a.csv", "alpha,beta\n1,2\n"));
  options.weight = "alpa";
  Failure failure = failureOf([&] { openData(options); });
  EXPECT_EQ(failure.id, messages::unknownVariableNear.id);
  EXPECT_EQ(failure.kind, ErrorKind::Usage);
  EXPECT_EQ(failure.arguments, (Arguments{"--weight", "alpa", "alpha"}));
  options.weight.reset();
  options.splits = {"something else"};
  failure = failureOf([&] { openData(options); });
  EXPECT_EQ(failure.id, messages::unknownVariable.id);
  options.splits = {"beta", "BETA"};
  EXPECT_EQ(failureOf([&] { openData(options); }).id, messages::splitTwice.id);
}

TEST_F(BadInput, StringWeight) {
  DataOptions options = optionsFor(write("a.csv", "a,b\n1,x\n"));
  options.weight = "b";
  EXPECT_EQ(failureOf([&] { openData(options); }).id, messages::stringWeight.id);
}

TEST_F(BadInput, TruncatedParquet) {
  const std::string file = parquet("t.parquet", "SELECT i AS a FROM range(100000) t(i)");
  std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);
  EXPECT_EQ(failureOfReading(file).id, messages::unreadable.id);
}

TEST_F(BadInput, BrokenJson) {
  EXPECT_EQ(failureOfReading(write("j.json", "[{\"a\": 1}, {\"a\": ]")).id,
            messages::unreadable.id);
}

TEST_F(BadInput, DatabaseWithoutTheTable) {
  const std::string file = path("d.duckdb");
  Engine({}).rows(std::vector<std::string>{"ATTACH " + duckDbDialect.text(file) + " AS d",
                                           "CREATE TABLE d.cases AS SELECT 1 AS a"});
  EXPECT_EQ(failureOfReading(file).id, messages::tableWanted.id);
  const Failure failure = failureOfReading(file + "?table=casses");
  EXPECT_EQ(failure.id, messages::noTable.id);
  EXPECT_EQ(failure.arguments.at(2), "cases");
  EXPECT_EQ(failureOfReading(file + "?table=cases").id, "");
}

TEST_F(BadInput, DataThatChangeBetweenThePasses) {
  const std::string file = write("c.csv", "a\n1\n2\n");
  OpenedData opened = openData(optionsFor(file, CaseMode::CaseByCase));
  const std::vector<int> columns{0};
  opened.cases->use(columns);
  CaseBlock block;
  const auto first = opened.cases->open();
  while (first->next(block)) continue;
  write("c.csv", "a\n1\n2\n3\n");
  EXPECT_EQ(failureOf([&] { opened.cases->open(); }).id, messages::dataChanged.id);
}

TEST_F(BadInput, DataThatChangeBeforeTheyAreRead) {
  for (const CaseMode mode : {CaseMode::CaseByCase, CaseMode::Patterns}) {
    const std::string file = write("c.csv", "a\n1\n2\n");
    OpenedData opened = openData(optionsFor(file, mode));
    write("c.csv", "a\n1\n2\n3\n");
    const Failure failure = failureOf([&] {
      opened.cases->use(std::vector<int>{0});
      opened.cases->open();
    });
    EXPECT_EQ(failure.id, messages::dataChanged.id);
    EXPECT_EQ(failure.arguments, Arguments{file});
  }
}

TEST_F(BadInput, NothingOnStandardInput) {
  const int kept = dup(STDIN_FILENO);
  const int nothing = open("/dev/null", O_RDONLY);
  dup2(nothing, STDIN_FILENO);
  close(nothing);
  const Failure failure = failureOfReading("-");
  dup2(kept, STDIN_FILENO);
  close(kept);
  EXPECT_EQ(failure.id, messages::emptyFile.id);
  EXPECT_EQ(failure.arguments, Arguments{"-"});
}

TEST_F(BadInput, WeightsOfAPatternBeyondTheLimit) {
  DataOptions options = optionsFor(write("w.csv", "a,w\n1,4e15\n1,4e15\n"), CaseMode::Patterns);
  options.weight = "w";
  EXPECT_EQ(failureOf([&] { readAll(options); }).id, messages::heavyPattern.id);
}

TEST_F(BadInput, InterruptedWhileReading) {
  const std::string file = parquet("i.parquet", "SELECT i AS a FROM range(100000) t(i)");
  OpenedData opened = openData(optionsFor(file, CaseMode::CaseByCase));
  const std::vector<int> columns{0};
  opened.cases->use(columns);
  const auto stream = opened.cases->open();
  CaseBlock block;
  stream->next(block);
  Session::cancelled = true;
  const Failure failure = failureOf([&] {
    while (stream->next(block)) continue;
  });
  Session::cancelled = false;
  EXPECT_EQ(failure.kind, ErrorKind::Cancelled);
}

TEST_F(BadInput, BadMemorySizeIsWrongUsage) {
  DataOptions options = optionsFor(write("a.csv", "a\n1\n"));
  options.memory = "lots";
  const Failure failure = failureOf([&] { openData(options); });
  EXPECT_EQ(failure.id, messages::badMemory.id);
  EXPECT_EQ(failure.kind, ErrorKind::Usage);
}

}  // namespace
}  // namespace embedded::data
