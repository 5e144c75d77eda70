#pragma once
// The frame of a benchmark that needs the main form: offscreen, the settings
// in a folder of its own (removed at the end), the main form made first and
// freed last, and the single-instance lock released.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <filesystem>

#include "frame/InstanceLock.h"
#include "frame/TQuillon.h"

class MainFormBench {
 public:
  // folder: the settings folder's name below the temporary folder; with
  // ownProgramDir the program's files are looked for there too. appFilter
  // (when given) sees the application's events from before the main form on.
  MainFormBench(int& argc, char** argv, const char* folder, bool ownProgramDir = false,
                QObject* appFilter = nullptr)
      : config_(Prepare(folder, ownProgramDir)), app_(argc, argv) {
    if (appFilter) app_.installEventFilter(appFilter);
    Quillon = new TQuillon();
  }
  ~MainFormBench() {
    delete Quillon;
    Quillon = nullptr;
    ReleaseInstanceLock();
    std::filesystem::remove_all(config_);
  }
  MainFormBench(const MainFormBench&) = delete;
  MainFormBench& operator=(const MainFormBench&) = delete;

  static void Run(int& argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
  }

 private:
  static std::filesystem::path Prepare(const char* folder, bool ownProgramDir) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::filesystem::path config = std::filesystem::temp_directory_path() / folder;
    std::filesystem::create_directories(config);
    qputenv("QUILLON_CONFIG_DIR", config.string().c_str());
    if (ownProgramDir) qputenv("QUILLON_PROGRAM_DIR", config.string().c_str());
    return config;
  }

  std::filesystem::path config_;
  QApplication app_;
};
