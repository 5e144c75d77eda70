#pragma once
// Where the pages of a report run go: the printer takes a document of pages
// one after another; the preview keeps each page as a page of its own.
#include <memory>
#include <vector>

#include "print/core/RecordingCanvas.h"
#include "print/core/ReportCanvas.h"

// One page of the preview: drawn through Canvas() until Finish(), then kept.
class PreviewPage {
 public:
  virtual ~PreviewPage() = default;
  virtual ReportCanvas* Canvas() = 0;  // null once finished
  virtual void Finish() = 0;
};

// A printer's document.
class PrintTarget {
 public:
  virtual ~PrintTarget() = default;
  // Opens the document on its first page; false when the device refuses.
  virtual bool BeginDoc() = 0;
  virtual void NewPage() = 0;
  virtual void EndDoc() = 0;
  virtual ReportCanvas* Canvas() = 0;  // null outside a document
};

// A preview page that keeps its canvas C.
template <class C>
class CanvasPage : public PreviewPage {
 public:
  ReportCanvas* Canvas() override { return finished_ ? nullptr : &canvas; }
  void Finish() override { finished_ = true; }
  C canvas;

 private:
  bool finished_ = false;
};

// A preview page that records what is drawn on it.
using RecordedPage = CanvasPage<RecordingCanvas>;

// A printer that records every page.
class RecordingPrintTarget : public PrintTarget {
 public:
  bool BeginDoc() override;
  void NewPage() override;
  void EndDoc() override { open_ = false; }
  ReportCanvas* Canvas() override { return open_ && !pages.empty() ? pages.back().get() : nullptr; }
  int docs = 0;  // documents begun
  std::vector<std::unique_ptr<RecordingCanvas>> pages;

 private:
  bool open_ = false;
};
