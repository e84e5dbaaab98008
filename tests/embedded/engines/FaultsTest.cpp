// What goes wrong with servers: each time a message that says what, exit status 3 (2 for an
// address that holds a password, 130 for an interrupt), nothing on standard output, an older file
// of results kept, and no other file left behind.
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <thread>

#include "Servers.h"
#include "tests_cli/KeptResults.h"

namespace engine_tests {
namespace {

using cli_tests::Call;
using cli_tests::Folder;
using cli_tests::Outcome;
using cli_tests::Running;
using namespace std::chrono_literals;

constexpr const char* command = "PROPORTIONS /ONESAMPLE v TESTTYPES=NONE";

// A variable of the environment for a scope; the program inherits it.
class Variable {
 public:
  Variable(const char* name, const char* value) : name_(name) { setenv(name, value, 1); }
  ~Variable() { unsetenv(name_); }
  Variable(const Variable&) = delete;
  Variable& operator=(const Variable&) = delete;

 private:
  const char* name_;
};

class Faults : public cli_tests::KeptResults {
 protected:
  Call call(const std::string& address, const std::vector<std::string>& options = {}) const {
    return KeptResults::call(address, command, options);
  }

  using KeptResults::expectFailure;
  void expectFailure(const std::string& address, int status, const std::string& said,
                     const std::vector<std::string>& options = {}) const {
    expectFailure(cli_tests::run(call(address, options)), status, said);
  }
};

using Address = Faults;

TEST_F(Address, WithAPasswordIsRefusedAndNeverShown) {
  for (const std::string address :
       {"postgresql://me:hidden@127.0.0.1:1/tests/t", "clickhouse://me:hidden@127.0.0.1:1/d/t",
        "clickhouse://:hidden@127.0.0.1/d/t", "clickhouse://me:hid/den@127.0.0.1:1/d/t",
        "clickhouse://me:hid@den@127.0.0.1:1/d/t", "clickhouse://h/d/t?password=hidden",
        "postgresql://me:hidden", "postgresql://me:hidden/d/t"}) {
    const Outcome outcome = cli_tests::run(call(address));
    expectFailure(outcome, 2, "");
    EXPECT_EQ(outcome.err.find("hid"), std::string::npos) << outcome.err;
    EXPECT_EQ(outcome.err.find("den@"), std::string::npos) << outcome.err;
  }
}

TEST_F(Address, ThatIsMalformedIsRefused) {
  for (const std::string address : {"clickhouse://",
                                    "clickhouse://h",
                                    "clickhouse://h/d",
                                    "clickhouse://h/d/",
                                    "clickhouse:///d/t",
                                    "clickhouse://@h/d/t",
                                    "clickhouse://h:0/d/t",
                                    "clickhouse://h:x/d/t",
                                    "clickhouse://h:99999/d/t",
                                    "clickhouse://h/d/t/u",
                                    "clickhouse://h/d/t%",
                                    "clickhouse://me%3Ahidden@127.0.0.1:1/d/t",
                                    "clickhouse://127.0.0.1%2Fother/d/t",
                                    "clickhouse://me%40h%3F/d/t",
                                    "clickhouse+https://h/d",
                                    "clickhouse+https://h/d/t?sslmode=x",
                                    "clickhouse://h/d/%zz",
                                    "clickhouse://h/d/%00",
                                    "postgresql://h/d/.t",
                                    "postgresql://h/d/s."})
    expectFailure(address, 2, "DATABASE/TABLE");
}

TEST_F(Address, OfNoEngineIsRefused) {
  expectFailure("mysql://me@127.0.0.1/d/t", 3, "mysql://me@127.0.0.1/d/t");
}

TEST_F(Address, WhereNobodyListens) {
  expectFailure("clickhouse://127.0.0.1:1/default/t", 3, "no connection");
  expectFailure("postgresql://me@127.0.0.1:1/tests/t", 3, "no connection");
}

class ClickHouseFaults : public Faults {
 protected:
  void SetUp() override { REQUIRE_INSTALLED(clickHouse()); }

  // A table whose `v` is this expression over the numbers below `rows`.
  static std::string view(const std::string& name, const std::string& expression,
                          const std::string& rows) {
    clickHouse().execute("CREATE VIEW " + name + " AS SELECT toFloat64(" + expression +
                         ") AS v FROM system.numbers LIMIT " + rows);
    return clickHouse().address(name);
  }
};

TEST_F(ClickHouseFaults, NoSuchTable) {
  expectFailure(clickHouse().address("nothing"), 3, "no such table");
}

TEST_F(ClickHouseFaults, NoSuchDatabase) {
  std::string address = clickHouse().address("t");
  address.replace(address.find("/default/"), 9, "/nothing/");
  expectFailure(address, 3, "no such table");
}

TEST_F(ClickHouseFaults, NoPasswordAndAWrongOne) {
  const std::string address = clickHouse().address("nothing", "guarded");
  expectFailure(address, 3, "CLICKHOUSE_PASSWORD");
  const Variable password("CLICKHOUSE_PASSWORD", "a-wrong-one");
  const Outcome outcome = cli_tests::run(call(address));
  expectFailure(outcome, 3, "CLICKHOUSE_PASSWORD");
  EXPECT_EQ(outcome.err.find("a-wrong-one"), std::string::npos);
}

TEST_F(ClickHouseFaults, NoSuchUser) {
  expectFailure(clickHouse().address("nothing", "nobody"), 3, "nobody");
}

// The server has answered 200 and sent rows when it fails; the error stands behind them.
TEST_F(ClickHouseFaults, AStreamThatFailsMidway) {
  const std::string address =
      view("fails_midway", "number % 2 + throwIf(number = 3000000)", "4000000");
  expectFailure(address, 3, "throwIf", {"--case-by-case"});
}

TEST_F(ClickHouseFaults, APatternQueryThatFailsMidway) {
  const std::string address =
      view("fails_late", "number % 2 + throwIf(number = 900000)", "1000000");
  expectFailure(address, 3, "throwIf");
}

// Nothing keeps two passes over such a table alike; that is seen.
TEST_F(ClickHouseFaults, DataThatChangeBetweenThePasses) {
  expectFailure(view("changes", "rand()", "10000"), 3, "changed", {"--case-by-case"});
}

TEST_F(ClickHouseFaults, AServerThatKeepsSilent) {
  const std::string address = view("silent", "number % 2 + sleepEachRow(0.002)", "1000");
  const auto begin = std::chrono::steady_clock::now();
  expectFailure(address, 3, "did not answer for 0.5 seconds", {"--timeout", "0.5"});
  EXPECT_LT(std::chrono::steady_clock::now() - begin, 20s);
}

TEST_F(ClickHouseFaults, AnInterruptEndsTheQueryOnTheServerToo) {
  const std::string address = view("endless", "number % 2", "100000000000");
  Running running(call(address));
  const std::string count =
      "SELECT count() FROM system.processes WHERE query LIKE '%endless%' AND query NOT LIKE "
      "'%processes%'";
  for (int i = 0; i < 200 && clickHouse().execute(count) == "0\n"; ++i)
    std::this_thread::sleep_for(50ms);
  running.signal(SIGINT);
  expectFailure(running.wait(), 130, "");
  for (int i = 0; i < 200 && clickHouse().execute(count) != "0\n"; ++i)
    std::this_thread::sleep_for(50ms);
  EXPECT_EQ(clickHouse().execute(count), "0\n");
}

// Shards are ended for good: these servers are the test's own.
class LostShards : public Faults {
 protected:
  void SetUp() override {
    REQUIRE_INSTALLED(cluster_);
    cluster_.executeOnAll(
        "CREATE TABLE part (v Nullable(Float64)) ENGINE = MergeTree ORDER BY tuple()");
    cluster_.executeOnAll("CREATE VIEW slow AS SELECT v + sleepEachRow(0.02) AS v FROM part");
    for (const std::string name : {"part", "slow"})
      cluster_.execute("CREATE TABLE all_" + name +
                       " (v Nullable(Float64)) ENGINE = "
                       "Distributed(shards, default, " +
                       name + ", rand())");
    cluster_.execute("INSERT INTO all_part SELECT number % 2 FROM system.numbers LIMIT 3000");
  }

  ClickHouse cluster_;
};

TEST_F(LostShards, NeverGiveAPartialAnswer) {
  const Outcome whole =
      cli_tests::run({"run", cluster_.address("all_part"), "-c", command, "--format", "json"});
  ASSERT_EQ(whole.status, 0) << whole.err;
  EXPECT_EQ(cli_tests::document(whole)["data"]["cases"]["read"], 3000);

  // During a query, frozen: it is silent.
  kill(cluster_.process(2), SIGSTOP);
  expectFailure(cluster_.address("all_part"), 3, "did not answer", {"--timeout", "1"});
  kill(cluster_.process(2), SIGCONT);

  // During a query, ended.
  Running running(call(cluster_.address("all_slow")));
  const std::string count =
      "SELECT count() FROM system.processes WHERE query LIKE '%slow%' AND query NOT LIKE "
      "'%processes%'";
  for (int i = 0; i < 200 && cluster_.execute(count, 1) == "0\n"; ++i)
    std::this_thread::sleep_for(20ms);
  kill(cluster_.process(2), SIGKILL);
  expectFailure(running.wait(), 3, "Reading");

  // Before a query, also for a user whose profile leaves such shards out.
  for (const char* mode : {"--quiet", "--case-by-case"}) {
    expectFailure(cluster_.address("all_part"), 3, "Reading", {mode});
    expectFailure(cluster_.address("all_part", "lenient"), 3, "Reading", {mode});
  }
}

TEST(ServerScripts, LeaveNoProcessBehind) {
  for (const char* name : {"clickhouse-servers", "postgresql-servers"}) {
    ServerScript script(name);
    const std::vector<pid_t> processes = script.processes();
    for (const pid_t pid : processes) EXPECT_EQ(kill(pid, 0), 0);
    script.end();
    for (const pid_t pid : processes) EXPECT_NE(kill(pid, 0), 0) << name;
  }
}

// What the library says of it holds a word that looks like the code of an error.
TEST_F(Address, WithAWayOfConnectingThatThereIsNot) {
  expectFailure("postgresql://me@127.0.0.1:1/tests/t?sslmode=%3A%2028P01%20x", 3, "no connection");
}

TEST_F(Address, WithoutAUserIsOfTheOneWhoRunsTheProgram) {
  expectFailure("postgresql://127.0.0.1:1/tests/t", 3, "no connection");
}

class PostgreSqlFaults : public Faults {
 protected:
  void SetUp() override { REQUIRE_INSTALLED(postgreSql()); }

  // A table of so many rows that takes a while for each.
  static std::string slowly(const std::string& name, const std::string& seconds, int rows) {
    postgreSql().execute("CREATE VIEW " + name +
                         " AS SELECT (i % 2)::float8 AS v FROM "
                         "generate_series(1, " +
                         std::to_string(rows) +
                         ") AS i WHERE "
                         "pg_sleep(" +
                         seconds + ")::text = ''");
    return postgreSql().address(name);
  }
  // Waits until a query on this table runs, and gives the server process that does it.
  static std::string backendOf(const std::string& table) {
    const std::string question =
        "SELECT pid FROM pg_stat_activity WHERE application_name = "
        "'proportions' AND state = 'active' AND query LIKE '%" +
        table + "%'";
    std::string pid;
    for (int i = 0; i < 400 && pid.empty(); ++i) {
      pid = postgreSql().ask(question);
      if (pid.empty()) std::this_thread::sleep_for(20ms);
    }
    return pid;
  }
};

TEST_F(PostgreSqlFaults, NoSuchTable) {
  expectFailure(postgreSql().address("nothing"), 3, "no such table");
}

TEST_F(PostgreSqlFaults, NoPasswordAndAWrongOne) {
  const std::string address = postgreSql().address("nothing", "guarded");
  expectFailure(address, 3, "PGPASSWORD");
  const Variable password("PGPASSWORD", "a-wrong-one");
  const Outcome outcome = cli_tests::run(call(address));
  expectFailure(outcome, 3, "PGPASSWORD");
  EXPECT_EQ(outcome.err.find("a-wrong-one"), std::string::npos);
}

TEST_F(PostgreSqlFaults, ATableThatMayNotBeRead) {
  postgreSql().execute("CREATE USER stranger");
  std::string address = postgreSql().address("stranger_table", "stranger");
  postgreSql().execute("CREATE TABLE stranger_table AS SELECT 1 AS v");
  expectFailure(address, 3, "stranger");
}

TEST_F(PostgreSqlFaults, AQueryThatFailsMidway) {
  postgreSql().execute(
      "CREATE VIEW divides AS SELECT 1.0::float8 / (i - 90000) AS v FROM "
      "generate_series(1, 100000) AS i");
  for (const char* mode : {"--quiet", "--case-by-case"})
    expectFailure(postgreSql().address("divides"), 3, "division by zero", {mode});
}

TEST_F(PostgreSqlFaults, AServerThatKeepsSilent) {
  const std::string address = slowly("silent", "100", 10);
  expectFailure(address, 3, "did not answer for 0.5 seconds", {"--timeout", "0.5"});
}

TEST_F(PostgreSqlFaults, AServerThatEndsTheConnection) {
  const std::string address = slowly("ended", "0.01", 100000);
  for (const char* mode : {"--quiet", "--case-by-case"}) {
    Running running(call(address, {mode}));
    const std::string pid = backendOf("ended");
    postgreSql().execute("SELECT pg_terminate_backend(" + pid + ")");
    expectFailure(running.wait(), 3, "Reading");
  }
}

TEST_F(PostgreSqlFaults, AnInterruptEndsTheQueryOnTheServerToo) {
  const std::string address = slowly("endless", "0.01", 1000000);
  Running running(call(address));
  const std::string pid = backendOf("endless");
  running.signal(SIGINT);
  expectFailure(running.wait(), 130, "");
  const std::string question = "SELECT pid FROM pg_stat_activity WHERE pid = " + pid;
  for (int i = 0; i < 200 && !postgreSql().ask(question).empty(); ++i)
    std::this_thread::sleep_for(50ms);
  EXPECT_EQ(postgreSql().ask(question), "");
}

TEST_F(PostgreSqlFaults, RowsThatComeBetweenThePassesAreNotSeen) {
  const std::string address = slowly("grows_slowly", "0.0001", 500);
  postgreSql().execute("CREATE TABLE grows AS SELECT * FROM grows_slowly");
  postgreSql().execute(
      "CREATE VIEW growing AS SELECT v FROM grows WHERE pg_sleep(0.0005)::text = ''");
  Running running({.arguments = {"run", postgreSql().address("growing"), "-c", command,
                                 "--case-by-case", "--format", "json"},
                   .folder = {},
                   .input = {}});
  backendOf("growing");
  postgreSql().execute("INSERT INTO grows SELECT 1 FROM generate_series(1, 1000)");
  const Outcome outcome = running.wait();
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(cli_tests::document(outcome)["data"]["cases"]["read"], 500);
}

TEST_F(PostgreSqlFaults, AServerThatIsEndedDuringTheQuery) {
  PostgreSql own;
  own.execute(
      "CREATE VIEW slow AS SELECT (i % 2)::float8 AS v FROM generate_series(1, 100000) "
      "AS i WHERE pg_sleep(0.01)::text = ''");
  Running running(call(own.address("slow")));
  for (int i = 0; i < 200 && own.ask("SELECT pid FROM pg_stat_activity WHERE application_name = "
                                     "'proportions' AND query LIKE '%slow%'")
                                 .empty();
       ++i)
    std::this_thread::sleep_for(20ms);
  kill(own.process(), SIGQUIT);
  expectFailure(running.wait(), 3, "Reading");
  expectFailure(own.address("slow"), 3, "no connection");
}

}  // namespace
}  // namespace engine_tests
