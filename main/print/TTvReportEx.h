#pragma once
// TTvReportEx: the report context. It holds the print list and the jobs of a
// run, the page header and footer, six report fonts and the geometry of the
// current page, lays out titles and text lines, and drives a print or preview
// run over the jobs.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/StringList.h"
#include "print/TTvPrinter.h"
#include "print/core/PrintRecords.h"
#include "print/core/TableListingText.h"
#include "tvutil/RegFont.h"

class TPLCMem;
class TTvPLC;
class TTvNet;
class TTvSection;
class TTvSectionEdit;
class TTvStatusPage;
class TTableInf;
class TTableInfs;
class LadderCellPainter;

class TTvReportEx {
 public:
  TTvReportEx();
  ~TTvReportEx();
  TTvReportEx(const TTvReportEx&) = delete;
  TTvReportEx& operator=(const TTvReportEx&) = delete;

  std::unique_ptr<TTvPrinter> Printer;
  std::vector<std::unique_ptr<TPrintListItem>> Items;  // the print list
  std::vector<TPrintListItem*> Jobs;                   // this run's items of Items, in order
  ReportRect PageRect;                                 // body of the current page; top is the line position
  ReportRect FooterRect;
  TPaintHeader Header;
  int CellTextWidth = 0, CellTextHeight = 0, CommentTextWidth = 0, CommentTextHeight = 0;
  int CellWidth = 0, CellHeight = 0, GutterWidth = 0, CellInset = 0;
  int PageColumns = 0, PageRows = 0, PageLines = 0;
  AnsiString TextBuffer;
  uint16_t ItemOptions = 0;
  std::array<int, 8> CellGeometry{};
  int TotalPages = 0;  // pages of the last preview pass
  // 0 ladder and mnemonics, 1 comments, 2 tables, 3 status pages, 4 other
  // listings, titles and the footer, 5 header caption.
  std::array<TFont, 6> Fonts;

  // --- layout ---
  // Starts the body of a page: caption block and footer as Header says.
  // False when the first caption line is taller than half the body or the
  // footer would begin above its middle.
  bool StartPage();
  // The title block of a listing: file-name and date lines as Header says,
  // then the title line.
  void PrintTitle(const AnsiString& title);
  // Lines of font that fit below the title block on a page.
  int LinesPerPage(TPrintListItem* item, const TFont& font);
  // Prints lines below a title block, breaking pages; ladder-unit items
  // (mnemonics) in the columns their Options ask for. False when lines is
  // null or empty, or when not one line fits.
  bool PrintLines(TPrintListItem* item, TStringList* lines, const TFont& font, const AnsiString& title);
  // The ladder cell metrics for options (0x0004: element comments shown).
  bool CalcCellMetrics(uint16_t options);

  // --- print list and driver ---
  int AddItem(int16_t kind, uint16_t code, int16_t param, uint16_t options, const AnsiString& caption);
  bool ClearItems();
  // One pass over Jobs in the printer's mode: pages, then Report.txt. False,
  // after a warning box, when the printer refuses the document or the first
  // page can't be started.
  bool Execute();
  // Counting pass and drawing pass, both as preview pages.
  void Preview();
  // Counting pass as preview, then the printer; the printer pass's result.
  // A failed counting pass ends the print before the printer is opened.
  bool Print();
  // Where Report.txt goes: ProgramDir().
  static AnsiString ReportPath();

  // --- listings: each returns true when it put something on the page ---
  bool PrintLadder(TPrintListItem* item);
  bool PrintMnemonic(TPrintListItem* item);
  // One ladder cell of net, whose first row is page row r, in a band of 11 or
  // 22 columns; false for a function cell without an instruction record.
  bool DrawLadderCell(int r, const TTvNet& net, int band, int column, int row);
  bool ListIOConfig(TPrintListItem* item, TStringList* lines, bool clear);
  bool AddIOConfigTextV2(TStringList* lines);
  bool AddIOConfigTextV3(TStringList* lines);
  bool AddIOConfigTextV4(TStringList* lines);
  bool AddIOConfigTextV18(TStringList* lines);
  bool AddIOConfigTextV19(TStringList* lines);
  bool AddIOConfigTextV20(TStringList* lines);
  bool ListUnitComments(TPrintListItem* item, TStringList* lines, bool clear);
  bool ListNetComments(TPrintListItem* item, TStringList* lines, bool clear);
  bool ListElementComments(TPrintListItem* item, TStringList* lines, bool clear);
  bool ListStatusPage(TPrintListItem* item, TStringList* lines, bool clear);
  bool ListROR(TPrintListItem* item, TStringList* lines, bool clear);
  bool ListCrossReference(TPrintListItem* item, TStringList* lines, bool clear);
  bool ListMemoryAllocation(TPrintListItem* item, TStringList* lines, bool clear);
  // The table's words under its reference, then the closing line; false,
  // nothing added, when the reference does not parse.
  bool AddTableWords(const TTableInf& table, TStringList* lines);
  // The data-table listings: false, nothing added, when no table has the
  // item's caption as its name (or, for a register table, its start does not parse).
  bool ListTextTable(TPrintListItem* item, TStringList* lines, bool clear);
  bool ListLinkTable(TPrintListItem* item, TStringList* lines, bool clear);
  bool ListModbusTable(TPrintListItem* item, TStringList* lines, bool clear);
  bool ListRegisterTable(TPrintListItem* item, TStringList* lines, bool clear);
  bool ListGeneralCommTable(TPrintListItem* item, TStringList* lines, bool clear);
  bool ListServoParamTable(TPrintListItem* item, TStringList* lines, bool clear);
  bool ListServoCmdTable(TPrintListItem* item, TStringList* lines, bool clear);
  bool ListMultiAxisTable(TPrintListItem* item, TStringList* lines, bool clear);

  // The image whose listings print: the central program's project image
  // unless a caller sets another.
  TPLCMem* Image = nullptr;
  // The file name of the title block: the main window's project file unless set.
  std::optional<AnsiString> FileName;
  // The program whose units print: the central program unless set.
  TTvPLC* Plc = nullptr;
  // The unit view of the active ladder editor: the main window's unless set.
  std::function<TTvSectionEdit*()> ActiveEdit;
  // The status page of a name: the status page window's unless set.
  std::function<TTvStatusPage*(const AnsiString&)> FindStatusPage;
  // The project's data tables: the main window's unless set.
  TTableInfs* Tables = nullptr;

 private:
  using Listing = bool (TTvReportEx::*)(TPrintListItem*, TStringList*, bool);
  static Listing ListingOf(uint16_t code);
  void RunLadderJob(TPrintListItem* item, bool& newPage);
  bool AddIOConfigText(TStringList* lines, int xPoints, int generation);
  TPLCMem* ProjectImage() const;
  TTvStatusPage* StatusPageOf(const AnsiString& name) const;
  TTableInf* TableOf(const AnsiString& name) const;
  // The frame of the data-table listings around the body lines of body.
  bool ListTable(TPrintListItem* item, TStringList* lines, bool clear, TableBodyLister body);
  TTvPLC& Program() const;
  // The item's unit and its title with the listing's name (string id);
  // null when there is no such unit or no editor selection.
  TTvSection* UnitOf(TPrintListItem* item, int nameId, AnsiString& title) const;
  std::unique_ptr<LadderCellPainter> MakePainter();
  AnsiString TitleFileName() const;
  int TitleLineHeight(const AnsiString& measured);
  void SaveReport(const TStringList& lines) const;
};
