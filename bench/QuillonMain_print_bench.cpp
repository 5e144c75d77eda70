// Reports to a PDF through QPrinter and to preview pages: the I/O
// configuration listing through the whole driver (counting pass, printing
// pass, Report.txt), and a program-sized text listing (20 lines for each of
// 1,000 networks) laid out by the common line printer. Ladder pages join
// once they are drawn. Counters: pages per second and the peak resident size.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QApplication>
#include <QPrinter>
#include <QTemporaryDir>

#include "model/TPLCMem.h"
#include "platform/StringTable.h"
#include "print/TTvReportEx.h"

namespace {

constexpr int kNetworks = 1000, kLinesPerNet = 20;

double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;
}

struct PdfSetup {
  QTemporaryDir dir;
  QPrinter printer{QPrinter::HighResolution};
  std::unique_ptr<TPLCMem> mem = std::make_unique<TPLCMem>();
  TTvReportEx report;

  PdfSetup() {
    qputenv("QUILLON_PROGRAM_DIR", dir.path().toLocal8Bit());
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("bench.pdf"));
    printer.setResolution(600);
    report.Printer->SetPrinter(&printer);
    mem->Init(64, 0x400);
    report.Image = mem.get();
    report.FileName = "bench.qxm";
    for (TFont& font : report.Fonts) font.Name = "Noto Sans Mono CJK SC";
    report.Header.Option = kHeaderPageNumber | kHeaderFileName;
    report.Header.PageNumType = 2;
    report.Header.PageNumFmt = "%d/%d";
  }
  void AddJob(int16_t kind, uint16_t code, uint16_t options) {
    report.AddItem(kind, code, 0, options, "job");
    report.Jobs.push_back(report.Items.back().get());
  }
};

// The whole driver: 20 I/O configuration listings, counted and printed.
void BM_IoConfigToPdf(benchmark::State& state) {
  PdfSetup s;
  for (int i = 0; i < 20; ++i) s.AddJob(4, 0x4000, 0);
  int pages = 0;
  for (auto _ : state) {
    s.report.Print();
    pages += s.report.TotalPages;
  }
  state.counters["pages"] = s.report.TotalPages;
  state.counters["pages/s"] = benchmark::Counter(pages, benchmark::Counter::kIsRate);
  state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(BM_IoConfigToPdf)->Unit(benchmark::kMillisecond);

// A program-sized listing in three columns, as the mnemonic listing of a
// 1,000-network program prints it; preview (state.range(0) = 1) or PDF.
void BM_ProgramListing(benchmark::State& state) {
  PdfSetup s;
  const bool preview = state.range(0) == 1;
  TStringList lines;
  for (int n = 0; n < kNetworks * kLinesPerNet; ++n)
    lines.Add(Format("%05dM  LD      X%-3d        ", n, n % 256));
  TPrintListItem item;
  item.Kind = 0;
  item.Options = 0x3000 | 0x0004 | 0x20;
  int pages = 0;
  for (auto _ : state) {
    TTvPrinter& p = *s.report.Printer;
    p.Preview = preview;
    p.BeginDoc();
    s.report.StartPage();
    s.report.PrintLines(&item, &lines, s.report.Fonts[0], "Main");
    pages += p.PageNumber;
    state.counters["pages"] = p.PageNumber;
    p.EndDoc();
  }
  state.counters["pages/s"] = benchmark::Counter(pages, benchmark::Counter::kIsRate);
  state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(BM_ProgramListing)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The preview window's first page: both passes of the preview of one I/O
// configuration listing.
void BM_PreviewFirstPage(benchmark::State& state) {
  PdfSetup s;
  s.AddJob(4, 0x4000, 0);
  for (auto _ : state) {
    s.report.Preview();
    benchmark::DoNotOptimize(s.report.Printer->Pages.front().get());
  }
  state.counters["pages"] = s.report.TotalPages;
  state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(BM_PreviewFirstPage)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
