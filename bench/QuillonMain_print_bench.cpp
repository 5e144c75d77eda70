// Reports to a PDF through QPrinter and to preview pages: the I/O
// configuration listing through the whole driver (counting pass, printing
// pass, Report.txt), a program-sized text listing (20 lines for each of
// 1,000 networks) laid out by the common line printer, and the ladder
// diagram of a 1,000-network program (1-16 rows, function boxes, comments,
// element comments on). Counters: pages per second and the peak resident size.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QPrinter>
#include <QTemporaryDir>

#include "editor/core/tests/support/EditorPrograms.h"
#include "model/TPLCMem.h"
#include "model/TTvPLC.h"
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

// 1,000 networks: parallel contacts of 1-16 rows, MOV boxes, timers with
// their coils and series contacts; every tenth network with a comment.
struct LadderProgram {
  TTvPLC plc;
  bool built = false;
  LadderProgram() {
    std::vector<editor_test::Words> nets;
    for (int i = 0; i < kNetworks; ++i) {
      switch (i % 4) {
        case 0:
          nets.push_back(editor_test::ParallelNet(1 + (i / 4) % 16));
          break;
        case 1:
          nets.push_back({0x4009, 0xF5AC, 100, 2560 + 100});  // MOV K100 R100
          break;
        case 2:
          nets.push_back({0x4006, 0xFD81, 0x0064, 0x039A, 0x6FFC, 0xC104});  // timer T5, coil
          break;
        default:
          nets.push_back(editor_test::SeriesNet(5));
      }
    }
    built = editor_test::BuildProgram(plc, 0x471, nets);
    if (!built) return;
    TTvSection& unit = *plc.MainSections.Objects(0);
    unit.SetComment("Benchmark unit\r\none thousand networks");
    for (size_t i = 0; i < unit.Nets.size(); i += 10)
      unit.Nets[i]->SetComment("Network comment\r\nsecond line");
    for (int x = 0; x < 16; ++x) plc.SetDocText(Format("X%d", x), Format("input %d", x), false);
  }
};

// The ladder diagram of the 1,000-network program: the preview (state.range(0)
// = 1: counting pass and drawn pages, after which the first page shows) or
// the whole PDF (counting pass and printing pass).
void BM_LadderProgram(benchmark::State& state) {
  PdfSetup s;
  LadderProgram program;
  if (!program.built) {
    state.SkipWithError("program not built");
    return;
  }
  s.report.Plc = &program.plc;
  s.report.AddItem(0, 0, 0, 0x1000 | 0x000F, program.plc.MainSections.Objects(0)->Name);
  s.report.Jobs.push_back(s.report.Items.back().get());
  const bool preview = state.range(0) == 1;
  int pages = 0;
  for (auto _ : state) {
    if (preview)
      s.report.Preview();
    else
      s.report.Print();
    pages += s.report.TotalPages;
  }
  state.counters["pages"] = s.report.TotalPages;
  state.counters["pages/s"] = benchmark::Counter(pages, benchmark::Counter::kIsRate);
  state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(BM_LadderProgram)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

// The text listings that collect their lines first: the cross reference of a
// program filling a whole image (several engine calls), and the element
// comments of 5,000 registers with values and descriptions; preview pages.
// Counter: listing lines per second.
void BM_CollectedListing(benchmark::State& state) {
  PdfSetup s;
  TTvPLC plc;
  const int capacity = [] {
    TTvPLC probe;
    probe.ResetProgramState(16, 0x471);
    return int(probe.ProjectMem->GetProgramCapacity());
  }();
  editor_test::BuildProgram(
      plc, 0x471, std::vector<editor_test::Words>(size_t((capacity - 2) / 4), editor_test::SeriesNet(3)));
  for (int n = 0; n < 3840 + 1160; ++n) {
    const AnsiString ref = n < 3840 ? Format("R%d", n) : Format("D%d", n - 3840);
    plc.SetDoc(ref, Format("c%d", n), "first line\r\nsecond line");
  }
  s.report.Plc = &plc;
  s.report.Image = plc.ProjectMem.get();
  s.report.Printer->Preview = true;
  s.report.Printer->BeginDoc();
  s.report.StartPage();
  TPrintListItem item;
  item.Kind = state.range(0) == 0 ? 4 : 1;
  item.LineSpacing = 140;
  long long lines = 0;
  for (auto _ : state) {
    TStringList out;
    if (state.range(0) == 0) {
      s.report.ListCrossReference(&item, &out, true);
    } else {
      for (int16_t type : {int16_t(66), int16_t(71)}) {
        item.Param = type;
        item.Options = 3;
        s.report.ListElementComments(&item, &out, true);
        lines += out.Count();
      }
    }
    if (state.range(0) == 0) lines += out.Count();
  }
  s.report.Printer->EndDoc();
  state.counters["lines/s"] = benchmark::Counter(double(lines), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CollectedListing)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
