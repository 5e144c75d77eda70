#pragma once
// A sysfs tree of the PC's serial devices laid out by a test, for the
// windows that list the devices present (their SysRoot points at it).
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <string>

class SerialSysfs {
 public:
  SerialSysfs() { std::filesystem::create_directories(Root() / "class" / "tty"); }
  std::string Path() const { return dir_.path().toStdString(); }
  // A tty with a serial driver; product sits beside its device, as on USB.
  void AddPort(const std::string& name, const std::string& product = "") const {
    const std::filesystem::path device = Root() / "devices" / name;
    std::filesystem::create_directories(device / "driver");
    if (!product.empty()) std::ofstream(device / "product") << product << "\n";
    std::filesystem::create_directories(Root() / "class" / "tty" / name);
    std::filesystem::create_directory_symlink(device, Root() / "class" / "tty" / name / "device");
  }

 private:
  std::filesystem::path Root() const { return std::filesystem::path(dir_.path().toStdString()); }
  QTemporaryDir dir_;
};
