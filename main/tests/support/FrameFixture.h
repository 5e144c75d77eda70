#pragma once
// What the main-form tests share: private program and settings folders for
// each test, the shipped module database, values put into the settings store
// before the form starts, and a recorder that answers message boxes.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <optional>

#include "frame/InstanceLock.h"
#include "hardware/core/ModuleDatabase.h"
#include "platform/AnsiString.h"
#include "tvutil/MsgBoxHook.h"
#include "tvutil/Reg.h"

class FrameTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(root_.isValid());
    previousProgramDir_ = SavedEnv("QUILLON_PROGRAM_DIR");
    previousConfigDir_ = SavedEnv("QUILLON_CONFIG_DIR");
    qputenv("QUILLON_PROGRAM_DIR", ProgramDir().toLocal8Bit());
    qputenv("QUILLON_CONFIG_DIR", (root_.path() + "/config").toLocal8Bit());
    QDir().mkpath(ProgramDir());
    Modules = TTvModules();
    Reg.BaseKey = "Software\\Tovrin\\Quillon\\";
    previous_ = SetMsgBoxAnswer([this](QMessageBox& box) {
      Boxes << box.text();
      return Answer;
    });
  }
  void TearDown() override {
    SetMsgBoxAnswer(previous_);
    ReleaseInstanceLock();  // its folder goes with the test
    // A form freed after the test keeps its size where the process's settings are,
    // not in the test's folder, which goes with it.
    RestoreEnv("QUILLON_PROGRAM_DIR", previousProgramDir_);
    RestoreEnv("QUILLON_CONFIG_DIR", previousConfigDir_);
  }

  QString ProgramDir() const { return root_.path() + "/program"; }
  AnsiString ProgramFile(const char* name) const { return (ProgramDir() + "/" + name).toStdString(); }
  // The module database as it is shipped beside the program.
  void ShipModules() {
    QFile::remove(ProgramDir() + "/Modules.ini");
    ASSERT_TRUE(QFile::copy(QUILLON_BIN_DIR "/Modules.ini", ProgramDir() + "/Modules.ini"));
  }
  void Touch(const char* name) {
    QFile f(ProgramDir() + "/" + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  static AnsiString StoredString(const char* name) {
    AnsiString v = "<missing>";
    Reg.LoadStringA("", name, v);
    return v;
  }
  static int StoredInteger(const char* name) {
    int v = -12345;
    Reg.LoadInteger("", name, v);
    return v;
  }

  QStringList Boxes;  // texts of the boxes shown
  QMessageBox::StandardButton Answer = QMessageBox::Ok;

 private:
  QTemporaryDir root_;
  static std::optional<QByteArray> SavedEnv(const char* name) {
    if (!qEnvironmentVariableIsSet(name)) return std::nullopt;
    return qgetenv(name);
  }
  static void RestoreEnv(const char* name, const std::optional<QByteArray>& value) {
    if (value)
      qputenv(name, *value);
    else
      qunsetenv(name);
  }
  std::optional<QByteArray> previousProgramDir_, previousConfigDir_;
  TMsgBoxAnswer previous_;
};
