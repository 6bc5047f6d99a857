// The QSettings store on INI files in a temporary folder: texts come back
// exactly as written, also through a fresh store on the same file, and the
// file has one group per section. The user's own settings are never touched.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <utility>

#include "QtSettingsStore.h"
#include "QtTestApp.h"
#include "app/AppSettings.h"

using namespace curvix;

namespace {

class QtSettingsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::EnsureGuiApp();
    ASSERT_TRUE(dir_.isValid());
  }

  QString IniPath() const { return dir_.filePath(QStringLiteral("settings.ini")); }

  QString FileText() const {
    QFile f(IniPath());
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
  }

  void WriteFile(const char* text) const {
    QFile f(IniPath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
  }

  QTemporaryDir dir_;
};

const char* const RoundTripTexts[] = {
    "True",
    "False",
    "-1",
    "0",
    "1234.5",
    "",
    " padded both ends ",
    "/home/ana/My Graphs/",
    "/home/jos\xC3\xA9/Gr\xC3\xB6\xC3\x9F" "e.cvx",  // UTF-8, as paths are
    "/home/ana/\xD0\x93\xD1\x80\xD0\xB0\xD1\x84.cvx",
    "/home/ana/lat\xE9\xFF.cvx",  // a name that is not UTF-8
    "a, b,c",
    "@Invalid()",
    "@@at",
    "say \"hi\"",
    "back\\slash\\",
    "semi;colon # hash",
    "key=value",
    "[Window]",
    "tab\there",
    "two\nlines",
    "sin(x)^2+cos(x)/2",
};

}  // namespace

TEST_F(QtSettingsStoreTest, TextsComeBackExactly) {
  {
    QtSettingsStore store(IniPath());
    int n = 1;
    for (const char* text : RoundTripTexts) store.SaveSetting("RecentFunctions", std::to_string(n++), text);
    n = 1;
    for (const char* text : RoundTripTexts) {
      EXPECT_EQ(store.GetSetting("RecentFunctions", std::to_string(n++), "default"), text) << "same store";
    }
  }
  QtSettingsStore reopened(IniPath());
  int n = 1;
  for (const char* text : RoundTripTexts) {
    EXPECT_EQ(reopened.GetSetting("RecentFunctions", std::to_string(n++), "default"), text) << "from the file";
  }
}

// A path that is not UTF-8 goes into the file as its bytes, escaped, where a
// QString would have put U+FFFD; a file written that way reads back exactly.
TEST_F(QtSettingsStoreTest, TextThatIsNotUtf8KeepsItsBytesInTheFile) {
  {
    QtSettingsStore store(IniPath());
    store.SaveSetting("RecentFiles", "1", "/data/lat\xE9\xFF.cvx");
    store.SaveSetting("RecentFiles", "2", "/data/Gr\xC3\xB6\xC3\x9F" "e.cvx");
  }
  const QString text = FileText();
  EXPECT_TRUE(text.contains(QStringLiteral("1=@ByteArray(/data/lat\\xe9\\xff.cvx)\n"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QString::fromUtf8("2=/data/Gr\u00f6\u00dfe.cvx\n"))) << text.toStdString();

  const QString other = dir_.filePath(QStringLiteral("other.ini"));
  QFile f(other);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("[RecentFiles]\n1=@ByteArray(/data/f\\xf6\\xf6.cvx)\n");
  f.close();
  EXPECT_EQ(QtSettingsStore(other).GetSetting("RecentFiles", "1"), "/data/f\xF6\xF6.cvx");
}

TEST_F(QtSettingsStoreTest, MissingKeysGiveTheDefaultAndEmptyTextsDoNot) {
  QtSettingsStore store(IniPath());
  EXPECT_EQ(store.GetSetting("Options", "RecentFolder"), "");
  EXPECT_EQ(store.GetSetting("Options", "RecentFolder", "/tmp/"), "/tmp/");
  store.SaveSetting("Options", "RecentFolder", "");
  EXPECT_EQ(store.GetSetting("Options", "RecentFolder", "/tmp/"), "");
  EXPECT_EQ(store.GetSetting("Graphs", "RecentFolder", "/tmp/"), "/tmp/") << "another section";
  EXPECT_FALSE(QFile::exists(dir_.filePath(QStringLiteral("nothing.ini"))));
  QtSettingsStore unused(dir_.filePath(QStringLiteral("nothing.ini")));
  EXPECT_EQ(unused.GetLong("Window", "showCmd", 3), 3);
}

TEST_F(QtSettingsStoreTest, WritesReachTheFileAtOnceOneGroupPerSection) {
  QtSettingsStore store(IniPath());
  store.SaveSetting("Window", "showCmd", "3");
  store.SaveSetting("Window", "rcNormalPosition.left", "-1");
  store.SaveSetting("Options", "AutoMaximize", "True");
  store.SaveSetting("RecentFiles", "1", "/data/a.cvx");

  const QString text = FileText();  // the store is still open
  EXPECT_TRUE(text.contains(QStringLiteral("[Window]\n"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("showCmd=3\n"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("rcNormalPosition.left=-1\n"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("[Options]\nAutoMaximize=True\n"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("[RecentFiles]\n1=/data/a.cvx\n"))) << text.toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("[General]"))) << text.toStdString();

  QtSettingsStore other(IniPath());
  EXPECT_EQ(other.GetSetting("Window", "showCmd"), "3");
}

TEST_F(QtSettingsStoreTest, HandEditedValuesRead) {
  WriteFile(
      "[Options]\n"
      "ZoomStep=\"300\"\n"
      "AutoMaximize=false\n"
      "RecentFolder=/home/a, b/\n"
      "ConfirmDelete=\n");
  QtSettingsStore store(IniPath());
  const AppOptions o = LoadAppOptions(store);
  EXPECT_EQ(o.View.ZoomStep, 300);
  EXPECT_FALSE(o.AutoMaximize);
  EXPECT_TRUE(o.ConfirmDelete) << "an empty value does not convert";
  EXPECT_EQ(LoadRecentFolder(store), "/home/a, b/");
}

TEST_F(QtSettingsStoreTest, ApplicationSettingsSurviveARestart) {
  AppSettings s;
  s.Placement.showCmd = SW_SHOWNORMAL;
  s.Placement.flags = 2;
  s.Placement.ptMinPosition = {-32000, -32000};
  s.Placement.rcNormalPosition = {12, 34, 1000, 700};
  s.Options.View = {300, 700, 900};
  s.Options.SaveWindowsPos = false;
  s.RecentFolder = "/home/jos\xC3\xA9/";
  s.RecentFiles = {"/home/jos\xC3\xA9/\xD0\x93\xD1\x80\xD0\xB0\xD1\x84.cvx", "/two words.cvx", "", ""};
  {
    QtSettingsStore store(IniPath());
    SaveAppSettings(store, s);
    SaveRecentFunctions(store, "sin(x)", {"x^2", "sin(x)", "-1"});
    SaveToolWindowPosition(store, ToolWindow::Analyze, {1234.5f, -150.0f});
  }
  QtSettingsStore store(IniPath());
  const AppSettings back = LoadAppSettings(store);
  EXPECT_EQ(back.Placement, s.Placement);
  EXPECT_EQ(back.Options, s.Options);
  EXPECT_EQ(back.RecentFolder, s.RecentFolder);
  EXPECT_EQ(back.RecentFiles, s.RecentFiles);
  EXPECT_EQ(LoadRecentFunctions(store), (std::vector<std::string>{"sin(x)", "x^2", "-1"}));
  // The file holds the names as a person reads them, not Latin-1 mojibake.
  QSettings raw(IniPath(), QSettings::IniFormat);
  EXPECT_EQ(raw.value(QStringLiteral("RecentFiles/1")).toString(),
            QString::fromUtf8("/home/jos\u00e9/\u0413\u0440\u0430\u0444.cvx"));
  EXPECT_EQ(LoadToolWindowPosition(store, ToolWindow::Analyze, {28800, 16200, 15, 15}, {5000, 3000}),
            (ToolWindowPosition{1234.5f, -150.0f}));
}

TEST_F(QtSettingsStoreTest, TheUsersStoreIsCurvixIniUnderCurvix) {
  // Redirect the user's configuration folder into the temporary folder before
  // the store is made, so the real user's settings stay out of reach.
  const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
  const bool hadValue = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir_.path()));
  {
    QtSettingsStore store;
    EXPECT_EQ(QDir::cleanPath(store.FileName()),
              QDir::cleanPath(dir_.filePath(QStringLiteral("Curvix/Curvix.ini"))));
    store.SaveSetting("Options", "ShowWelcome", "False");
  }
  if (hadValue) {
    qputenv("XDG_CONFIG_HOME", saved);
  } else {
    qunsetenv("XDG_CONFIG_HOME");
  }
  EXPECT_TRUE(QFile::exists(dir_.filePath(QStringLiteral("Curvix/Curvix.ini"))));
}

// A FIFO as the settings file used to hang the start for ever: QSettings reads
// its file when it is made, and opening a FIFO waits for a writer. A
// directory is no settings file either. The store leaves such a path alone,
// starts on the defaults, keeps the run's values in memory and never writes
// over the path.
TEST_F(QtSettingsStoreTest, APathThatIsNoRegularFileIsLeftAlone) {
  const QByteArray fifo = QFile::encodeName(IniPath());
  ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
  const QString folder = dir_.filePath(QStringLiteral("folder.ini"));
  ASSERT_TRUE(QDir().mkdir(folder));

  for (const QString& path : {IniPath(), folder}) {
    SCOPED_TRACE(path.toStdString());
    // In a thread of its own, detached: should the store wait on the FIFO,
    // the test fails instead of hanging.
    std::packaged_task<std::pair<std::string, std::string>()> task([path] {
      QtSettingsStore store(path);
      const std::string first = store.GetSetting("Options", "ZoomStep", "250");
      store.SaveSetting("Options", "ZoomStep", "300");
      return std::make_pair(first, store.GetSetting("Options", "ZoomStep", "250"));
    });
    auto opened = task.get_future();
    std::thread(std::move(task)).detach();
    if (opened.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
      ADD_FAILURE() << "the store waited on " << path.toStdString();
      // Let a reader blocked on the FIFO go, if it can, before the folder goes.
      const int fd = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) ::close(fd);
      return;
    }
    const auto [first, afterSave] = opened.get();
    EXPECT_EQ(first, "250");
    EXPECT_EQ(afterSave, "300");
  }

  struct stat st {};
  ASSERT_EQ(::stat(fifo.constData(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  EXPECT_TRUE(QFileInfo(folder).isDir());
  EXPECT_TRUE(QDir(folder).isEmpty());
  EXPECT_FALSE(QFile::exists(IniPath() + QStringLiteral(".lock")));
}

// A settings file that turns into a FIFO while the program runs: the next
// save would read it again and wait for ever. It is left alone from then on,
// and the run's values stay in memory.
TEST_F(QtSettingsStoreTest, AFileThatBecomesAFifoIsLeftAloneFromThenOn) {
  auto store = std::make_shared<QtSettingsStore>(IniPath());
  store->SaveSetting("Options", "ZoomStep", "300");
  ASSERT_TRUE(QFile::remove(IniPath()));
  const QByteArray fifo = QFile::encodeName(IniPath());
  ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);

  std::packaged_task<std::string()> task([store] {
    store->SaveSetting("Options", "MoveStep", "900");
    return store->GetSetting("Options", "MoveStep", "1800");
  });
  auto saved = task.get_future();
  std::thread(std::move(task)).detach();
  if (saved.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
    const int fd = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) ::close(fd);
    FAIL() << "the save waited on the FIFO";
  }
  EXPECT_EQ(saved.get(), "900");
  EXPECT_FALSE(store->UsesFile());
  struct stat st {};
  ASSERT_EQ(::stat(fifo.constData(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}
