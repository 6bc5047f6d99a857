// Saving over real files in a temporary folder, as File > Save and
// curvix-cli convert do: the old mode and group stay, links are written
// through, a read-only file is refused, long names and planted names do no
// harm, the data is synced before the rename and the folder after it, and a
// failed write leaves the old file and nothing else.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "QtSafeFileWriter.h"

using namespace curvix;

namespace {

std::string ReadBytes(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return "<missing>";
  return f.readAll().toStdString();
}

void WriteBytes(const QString& path, const std::string& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

struct stat Stat(const QString& path) {
  struct stat st {};
  EXPECT_EQ(lstat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
  return st;
}

std::string Fs(const QString& path) { return QFile::encodeName(path).toStdString(); }

class QtSafeFileWriterTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
  QString Path(const QString& name) const { return dir_.filePath(name); }
  QStringList Entries(const QString& sub = QString()) const {
    return QDir(sub.isEmpty() ? dir_.path() : Path(sub))
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  }
  int Failure(const QString& path, const std::string& bytes) {
    try {
      writer_.Replace(Fs(path), bytes);
    } catch (const RuntimeFailure& f) {
      return f.Number;
    }
    return 0;
  }

  QTemporaryDir dir_;
  QtSafeFileWriter writer_;
};

TEST_F(QtSafeFileWriterTest, NewFileTakesTheUsualModeAndAnOldOneKeepsItsOwn) {
  const QString fresh = Path(QStringLiteral("Fresh.cvx"));
  const mode_t mask = umask(022);
  umask(mask);
  writer_.Replace(Fs(fresh), "new");
  EXPECT_EQ(ReadBytes(fresh), "new");
  EXPECT_EQ(Stat(fresh).st_mode & 07777, 0666 & ~mask);

  for (const mode_t mode : {mode_t{0600}, mode_t{0640}, mode_t{0664}, mode_t{0604}}) {
    const QString old = Path(QStringLiteral("Plot.cvx"));
    WriteBytes(old, "old");
    ASSERT_EQ(chmod(QFile::encodeName(old).constData(), mode), 0);
    writer_.Replace(Fs(old), "new contents");
    EXPECT_EQ(ReadBytes(old), "new contents");
    EXPECT_EQ(Stat(old).st_mode & 07777, mode) << std::oct << mode;
  }
  EXPECT_EQ(Entries(), (QStringList{QStringLiteral("Fresh.cvx"), QStringLiteral("Plot.cvx")}));
}

TEST_F(QtSafeFileWriterTest, OldFileKeepsItsGroupWhereTheSystemAllowsIt) {
  // Root may give a file any owner and group; anyone else only a group of his own.
  gid_t group = 0;
  uid_t owner = getuid();
  if (geteuid() == 0) {
    group = 4321;
    owner = 4322;
  } else {
    std::vector<gid_t> groups(static_cast<size_t>(getgroups(0, nullptr)));
    getgroups(static_cast<int>(groups.size()), groups.data());
    for (gid_t g : groups) {
      if (g != getegid()) group = g;
    }
    if (group == 0) GTEST_SKIP() << "no second group to keep";
  }
  const QString old = Path(QStringLiteral("Shared.cvx"));
  WriteBytes(old, "old");
  ASSERT_EQ(chown(QFile::encodeName(old).constData(), owner, group), 0);
  ASSERT_EQ(chmod(QFile::encodeName(old).constData(), 0660), 0);
  writer_.Replace(Fs(old), "new");
  const struct stat st = Stat(old);
  EXPECT_EQ(st.st_gid, group);
  EXPECT_EQ(st.st_uid, owner);
  EXPECT_EQ(st.st_mode & 07777, 0660u);
  EXPECT_EQ(ReadBytes(old), "new");
}

TEST_F(QtSafeFileWriterTest, LinkIsWrittenThroughAndStaysALink) {
  ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("data")));
  const QString real = Path(QStringLiteral("data/Real.cvx"));
  WriteBytes(real, "old");
  ASSERT_EQ(chmod(QFile::encodeName(real).constData(), 0640), 0);
  // A relative link, and a link to that link.
  ASSERT_EQ(symlink("data/Real.cvx", QFile::encodeName(Path(QStringLiteral("Link.cvx"))).constData()), 0);
  ASSERT_EQ(symlink("Link.cvx", QFile::encodeName(Path(QStringLiteral("Link2.cvx"))).constData()), 0);

  writer_.Replace(Fs(Path(QStringLiteral("Link2.cvx"))), "through two links");
  EXPECT_TRUE(S_ISLNK(Stat(Path(QStringLiteral("Link.cvx"))).st_mode));
  EXPECT_TRUE(S_ISLNK(Stat(Path(QStringLiteral("Link2.cvx"))).st_mode));
  EXPECT_EQ(QFile::symLinkTarget(Path(QStringLiteral("Link2.cvx"))), Path(QStringLiteral("Link.cvx")));
  EXPECT_EQ(ReadBytes(real), "through two links");
  EXPECT_EQ(Stat(real).st_mode & 07777, 0640u);
  EXPECT_EQ(Entries(QStringLiteral("data")), QStringList{QStringLiteral("Real.cvx")});

  // A link whose file is not there yet makes it there.
  ASSERT_EQ(symlink("data/Later.cvx", QFile::encodeName(Path(QStringLiteral("Dangling.cvx"))).constData()), 0);
  writer_.Replace(Fs(Path(QStringLiteral("Dangling.cvx"))), "later");
  EXPECT_TRUE(S_ISLNK(Stat(Path(QStringLiteral("Dangling.cvx"))).st_mode));
  EXPECT_EQ(ReadBytes(Path(QStringLiteral("data/Later.cvx"))), "later");

  // A loop of links is refused, and the links stay as they were.
  ASSERT_EQ(symlink("LoopB.cvx", QFile::encodeName(Path(QStringLiteral("LoopA.cvx"))).constData()), 0);
  ASSERT_EQ(symlink("LoopA.cvx", QFile::encodeName(Path(QStringLiteral("LoopB.cvx"))).constData()), 0);
  EXPECT_EQ(Failure(Path(QStringLiteral("LoopA.cvx")), "x"), 75);
  EXPECT_TRUE(S_ISLNK(Stat(Path(QStringLiteral("LoopA.cvx"))).st_mode));
}

// The mode bits are asked themselves: root could write the file anyway.
TEST_F(QtSafeFileWriterTest, FileWithoutWritePermissionIsRefusedAndUntouched) {
  const QString old = Path(QStringLiteral("ReadOnly.cvx"));
  WriteBytes(old, "old");
  ASSERT_EQ(chmod(QFile::encodeName(old).constData(), 0444), 0);
  EXPECT_EQ(Failure(old, "new"), 75);
  EXPECT_EQ(ReadBytes(old), "old");
  EXPECT_EQ(Stat(old).st_mode & 07777, 0444u);
  EXPECT_EQ(Entries(), QStringList{QStringLiteral("ReadOnly.cvx")});

  // Through a link, the same.
  ASSERT_EQ(symlink("ReadOnly.cvx", QFile::encodeName(Path(QStringLiteral("L.cvx"))).constData()), 0);
  EXPECT_EQ(Failure(Path(QStringLiteral("L.cvx")), "new"), 75);
  EXPECT_EQ(ReadBytes(old), "old");

  // A folder in the file's place is not replaced either.
  ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("Busy.cvx")));
  EXPECT_EQ(Failure(Path(QStringLiteral("Busy.cvx")), "new"), 75);
  EXPECT_TRUE(QFileInfo(Path(QStringLiteral("Busy.cvx"))).isDir());
  EXPECT_EQ(Failure(Path(QStringLiteral("nowhere/Plot.cvx")), "new"), 75);
}

// Whether a user may write a file is the system's answer, not the mode bits':
// the owner's bits rule for the owner, and another user's file is not his to
// replace even in a folder everybody may write. A name of 249 bytes or more
// (no room for QSaveFile's temporary name) is refused exactly alike. Root may
// write anything, so as root the saves run as "nobody".
TEST_F(QtSafeFileWriterTest, TargetsTheUserMayNotWriteAreRefusedWhateverTheNameLength) {
  uid_t user = getuid();
  gid_t group = getgid();
  if (geteuid() == 0) {
    const struct passwd* nobody = getpwnam("nobody");
    if (nobody == nullptr) GTEST_SKIP() << "no user nobody to save as";
    user = nobody->pw_uid;
    group = nobody->pw_gid;
  }
  ASSERT_EQ(chmod(QFile::encodeName(dir_.path()).constData(), 0777), 0);  // no sticky bit
  struct Case {
    const char* name;
    uid_t owner;
    mode_t mode;
    int expected;  // failure number, 0 for saved
  };
  std::vector<Case> cases = {
      {"own file, owner may write", user, 0644, 0},
      {"own file, only the group may write", user, 0464, 75},
      {"own file, nobody may write", user, 0444, 75},
  };
  if (geteuid() == 0) cases.push_back({"root's file, others may only read", 0, 0644, 75});
  struct Target {
    Case c;
    QString path;
  };
  std::vector<Target> targets;
  for (const QString& stem : {QStringLiteral("Plot"), QString(245, QLatin1Char('n'))}) {
    for (const Case& c : cases) {
      const QString path =
          Path(stem + QString::number(targets.size()) + QStringLiteral(".cvx"));
      WriteBytes(path, "old");
      ASSERT_EQ(chown(QFile::encodeName(path).constData(), c.owner, group), 0);
      ASSERT_EQ(chmod(QFile::encodeName(path).constData(), c.mode), 0);
      targets.push_back({c, path});
    }
  }
  ASSERT_GE(QFile::encodeName(QFileInfo(targets.back().path).fileName()).size(), 249);

  // The saves run in a child that became the user; it reports each failure
  // number through a pipe.
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(fds[0]);
    if (geteuid() == 0 && (setgid(group) != 0 || setuid(user) != 0)) _exit(3);
    QtSafeFileWriter writer;
    for (const Target& t : targets) {
      int number = 0;
      try {
        writer.Replace(Fs(t.path), "new");
      } catch (const RuntimeFailure& f) {
        number = f.Number;
      }
      if (write(fds[1], &number, sizeof number) != sizeof number) _exit(4);
    }
    _exit(0);
  }
  close(fds[1]);
  std::vector<int> numbers(targets.size(), -1);
  for (int& number : numbers) {
    if (read(fds[0], &number, sizeof number) != sizeof number) break;
  }
  close(fds[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  for (size_t i = 0; i < targets.size(); ++i) {
    const Target& t = targets[i];
    const std::string row = std::string(t.c.name) + ", name of " +
                            std::to_string(QFileInfo(t.path).fileName().size()) + " bytes";
    EXPECT_EQ(numbers[i], t.c.expected) << row;
    EXPECT_EQ(ReadBytes(t.path), t.c.expected == 0 ? "new" : "old") << row;
    EXPECT_EQ(Stat(t.path).st_uid, t.c.owner) << row;
    EXPECT_EQ(Stat(t.path).st_mode & 07777, t.c.mode) << row;
  }
  EXPECT_EQ(Entries().size(), targets.size());  // no temporary file left
}

// A name that is not UTF-8 is written byte for byte, in a folder that is
// not UTF-8 either, and two such names stay two files.
TEST_F(QtSafeFileWriterTest, NameThatIsNotUtf8IsWrittenUnderExactlyThoseBytes) {
  const std::string folder = Fs(dir_.path()) + "/f\xf6lder";
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  const std::string first = folder + "/lat\xe9\xff.cvx";
  const std::string second = folder + "/lat\xe9\xfe.cvx";
  writer_.Replace(first, "one");
  writer_.Replace(second, "two");
  writer_.Replace(first, "one again");
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"lat\xe9\xfe.cvx", "lat\xe9\xff.cvx"}));
  std::ifstream in(first, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "one again");
}

// A refusal names the path it was given and says why, in the system's words.
TEST_F(QtSafeFileWriterTest, FailureCarriesThePathAndTheSystemsReason) {
  const QString old = Path(QStringLiteral("ReadOnly.cvx"));
  WriteBytes(old, "old");
  ASSERT_EQ(chmod(QFile::encodeName(old).constData(), 0444), 0);
  ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("Busy.cvx")));
  const struct {
    QString path;
    std::string reason;
  } rows[] = {
      {old, std::strerror(EACCES)},
      {Path(QStringLiteral("Busy.cvx")), std::strerror(EISDIR)},
      {Path(QStringLiteral("nowhere/Plot.cvx")), std::strerror(ENOENT)},
  };
  for (const auto& row : rows) {
    try {
      writer_.Replace(Fs(row.path), "new");
      ADD_FAILURE() << "saved " << Fs(row.path);
    } catch (const RuntimeFailure& f) {
      EXPECT_EQ(FailureText(f), "Path/File access error\n" + Fs(row.path) + "\n" + row.reason);
    }
  }
}

// QSaveFile names its temporary file after the target plus seven bytes, which
// beside a 250-byte name passes the 255-byte limit.
TEST_F(QtSafeFileWriterTest, NameOfTwoHundredFiftyBytesIsSavedLikeAnyOther) {
  const QString name = QString(246, QLatin1Char('n')) + QStringLiteral(".cvx");
  ASSERT_EQ(QFile::encodeName(name).size(), 250);
  const QString old = Path(name);
  WriteBytes(old, "old");
  ASSERT_EQ(chmod(QFile::encodeName(old).constData(), 0600), 0);
  writer_.Replace(Fs(old), "new");
  EXPECT_EQ(ReadBytes(old), "new");
  EXPECT_EQ(Stat(old).st_mode & 07777, 0600u);
  EXPECT_EQ(Entries(), QStringList{name});

  // 255 bytes, the longest there is, and a new file of that length.
  const QString longest = QString(251, QLatin1Char('m')) + QStringLiteral(".cvx");
  writer_.Replace(Fs(Path(longest)), "first");
  writer_.Replace(Fs(Path(longest)), "second");
  EXPECT_EQ(ReadBytes(Path(longest)), "second");
  EXPECT_EQ(Entries().size(), 2);
}

// Whatever stands at a name someone could guess for the temporary file (the
// old ".NAME.PID.tmp", editors' backup names), a save never writes through it.
TEST_F(QtSafeFileWriterTest, PlantedFilesAndLinksAtGuessableNamesAreNeverWritten) {
  const QString victim = Path(QStringLiteral("victim.txt"));
  WriteBytes(victim, "precious");
  const QString pid = QString::number(getpid());
  const QStringList guesses = {QStringLiteral(".Plot.cvx.") + pid + QStringLiteral(".tmp"),
                               QStringLiteral("Plot.cvx.tmp"), QStringLiteral("Plot.cvx~"),
                               QStringLiteral(".Plot.cvx.swp"), QStringLiteral("Plot.cvx.new"),
                               QStringLiteral("Plot.cvx.XXXXXX")};
  for (const QString& g : guesses) {
    ASSERT_EQ(symlink(QFile::encodeName(victim).constData(), QFile::encodeName(Path(g)).constData()), 0);
  }
  const QString target = Path(QStringLiteral("Plot.cvx"));
  WriteBytes(target, "old");
  writer_.Replace(Fs(target), "new");
  writer_.Replace(Fs(target), "newer");
  EXPECT_EQ(ReadBytes(target), "newer");
  EXPECT_EQ(ReadBytes(victim), "precious");
  for (const QString& g : guesses) EXPECT_TRUE(S_ISLNK(Stat(Path(g)).st_mode)) << g.toStdString();
  EXPECT_EQ(Entries().size(), guesses.size() + 2);
}

// Records what the target holds at each sync; can make a sync fail.
class WatchedWriter final : public QtSafeFileWriter {
 public:
  explicit WatchedWriter(QString target) : target_(std::move(target)) {}
  std::vector<std::string> Events;
  bool FailFileSync = false;
  bool FailFolderSync = false;

 protected:
  bool SyncFile(int fd) override {
    Events.push_back("file:" + ReadBytes(target_));
    return !FailFileSync && QtSafeFileWriter::SyncFile(fd);
  }
  bool SyncFolder(const std::string& folder) override {
    Events.push_back("folder " + QDir(QFile::decodeName(folder.c_str())).dirName().toStdString() + ":" +
                     ReadBytes(target_));
    return !FailFolderSync && QtSafeFileWriter::SyncFolder(folder);
  }

 private:
  QString target_;
};

TEST_F(QtSafeFileWriterTest, DataIsSyncedBeforeTheRenameAndTheFoldersEntryAfterIt) {
  ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("data")));
  const QString real = Path(QStringLiteral("data/Real.cvx"));
  WriteBytes(real, "old");
  ASSERT_EQ(symlink("data/Real.cvx", QFile::encodeName(Path(QStringLiteral("Link.cvx"))).constData()), 0);
  const QString longName = Path(QStringLiteral("data/") + QString(250, QLatin1Char('n')));
  WriteBytes(longName, "old");
  for (const QString& path : {Path(QStringLiteral("Link.cvx")), longName}) {
    WatchedWriter writer(path);
    writer.Replace(Fs(path), "new");
    // The folder synced is the one the file is in: the link's target's.
    EXPECT_EQ(writer.Events, (std::vector<std::string>{"file:old", "folder data:new"})) << Fs(path);
  }
}

TEST_F(QtSafeFileWriterTest, FailedSyncOfTheDataKeepsTheOldFileAndLeavesNothing) {
  const QString longName = Path(QString(250, QLatin1Char('n')));
  for (const QString& path : {Path(QStringLiteral("Plot.cvx")), longName}) {
    WriteBytes(path, "old");
    WatchedWriter writer(path);
    writer.FailFileSync = true;
    try {
      writer.Replace(Fs(path), "new");
      ADD_FAILURE() << "no failure";
    } catch (const RuntimeFailure& f) {
      EXPECT_EQ(f.Number, 57);
    }
    EXPECT_EQ(ReadBytes(path), "old");
    EXPECT_EQ(Entries(), QStringList{QFileInfo(path).fileName()});
    QFile::remove(path);
  }
  // The folder's sync failing after the rename: the new file is there, and
  // the save is reported as failed, since it may not last.
  const QString path = Path(QStringLiteral("Plot.cvx"));
  WatchedWriter writer(path);
  writer.FailFolderSync = true;
  EXPECT_THROW(writer.Replace(Fs(path), "new"), RuntimeFailure);
}

// A write that stops half way (here: the file-size limit, as a full disk
// would stop it) leaves the old file as it was and no temporary file.
TEST_F(QtSafeFileWriterTest, WriteErrorLeavesTheOldFileIntactAndNoTemporaryFile) {
  const QString longName = Path(QString(250, QLatin1Char('n')));
  const std::string big(100000, 'x');
  for (const QString& path : {Path(QStringLiteral("Plot.cvx")), longName}) {
    WriteBytes(path, "old");
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit small = saved;
    small.rlim_cur = 4096;
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const int number = Failure(path, big);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(number, 57) << Fs(path);
    EXPECT_EQ(ReadBytes(path), "old");
    EXPECT_EQ(Entries(), QStringList{QFileInfo(path).fileName()});
    QFile::remove(path);
  }
}

}  // namespace
