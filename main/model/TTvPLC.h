#pragma once
// TTvPLC: the central PLC object, one global instance `PLC`. This is its program
// side: the three program images, the program units built from the project
// image and laid back into it, element comments, labels and vectors, and the
// tables the monitoring fills. The link side (transports, frames, jobs) reaches
// it through ModelLink and joins the same class.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "model/ModelHost.h"
#include "model/SectionList.h"
#include "model/TPLCMem.h"
#include "model/TTvFileSectionNet.h"
#include "model/TTvSection.h"
#include "model/TvDocInf.h"
#include "model/TvVectorInf.h"
#include "platform/AnsiString.h"

class TTvPLC {
 public:
  // One cell per element address the model's address map produces (F registers
  // and D3072-D4095 included).
  static constexpr size_t kElementStatusCells = 25024;
  static constexpr size_t kElementIndexCells = 16264;
  static constexpr int kEmptyNetsPerSection = 16;

  TTvPLC();
  TTvPLC(const TTvPLC&) = delete;
  TTvPLC& operator=(const TTvPLC&) = delete;

  // --- program-side members ---
  std::unique_ptr<TPLCMem> ProjectMem;  // the program being edited
  std::unique_ptr<TPLCMem> PLCMem;      // the controller's, read when going online
  std::unique_ptr<TPLCMem> CompareMem;  // the controller's, read for a comparison
  SectionList MainSections;
  SectionList SubSections;
  std::map<AnsiString, TvDocInf> DocList;           // by canonical element reference
  std::map<AnsiString, TvVectorInf> SystemVectors;  // by name
  std::map<AnsiString, TvVectorInf> Labels;         // by name; Value 0 = used, not defined
  std::vector<TvVectorInf> SlotRecords;             // unnamed slots of BREAK instructions
  // Program password, password kind 1, subroutine password, data password set.
  bool PasswordFlags[4] = {false, false, false, false};
  std::vector<uint16_t> ElementStatusTable;
  std::vector<uint16_t> DocFlagTable;        // bit 0: the comment stays in the project
  std::vector<uint32_t> ElementUseTable[2];  // filled by the engine's use check
  // RUN-mode edit state kept by the ladder editor.
  bool RunEditEntered = false;
  bool RunEditPending = false;
  bool RunEditWriting = false;

  // The main window and the link attach here; parts left null stay detached.
  void SetHost(const ModelHost& host) { host_ = CompleteHost(host); }
  const ModelHost& Host() const { return host_; }

  // --- life of a project's program ---
  // Init of the project image for a new or loaded project; clears the element
  // states, the password flags and the link's project state. Always true.
  bool ResetProgramState(uint8_t modelClass, uint16_t osVersion);
  void ClearElementStatus();
  void ClearDocFlags();
  // The project image's ProgramStart: 512 (new layout), 256 ('T' or 'V' code-size
  // mark) or 10240.
  void SetDefaultCodeSize();
  // Deletes every unit, comment, vector, label and slot record. Always true.
  bool ClearProgram();
  // Builds the units and networks from the project image; the lists from a
  // project file name units and networks by their offsets (each may be null;
  // entries used are removed). False, with no model, for an invalid image.
  bool ImageToSections(TTvFileSectionNet* sectionNames, TTvFileSectionNet* netComments);
  // Lays every unit back into the project image (nothing while a RUN-mode edit is open).
  void SectionsToImage();
  void RefreshLabelVectors();
  void RefreshLabelVectorsOf(const SectionList& list);
  // After the timer counts changed: re-codes the timers of every network.
  void RelocateSections();
  // The model marks of the project image from the program itself.
  void SetProgramTypeMarks();
  // Downloads the whole program; false when the user cancelled.
  bool WriteProgramToPLC();

  // --- the unit lists ---
  // False when a unit of that name exists in either list (letter case ignored).
  bool AddSection(bool main, const AnsiString& name);
  bool DeleteSection(const AnsiString& name);
  TTvSection* FindSection(const AnsiString& name) const;
  TTvSection* FindSectionByAddress(uint16_t offset) const;

  // --- engine parameters and checks ---
  uint16_t GetLadOSVersion() const;
  uint8_t GetLadFlags() const;
  // True when the image lacks its signature; an old image with one gets its
  // system head and the mark below its vector head repaired.
  bool IsImageInvalid();
  bool IsRunEditOpen() const { return RunEditEntered && RunEditPending && !RunEditWriting; }

  // --- comments, vectors and protection marks ---
  bool LoadDocsFromImage();
  bool LoadVectorsFromImage();
  // One more use of a label; a new label record (Value 0) with that slot when unknown.
  void AddLabelUse(const AnsiString& name, uint16_t slot);
  void AddSlotRecord(uint16_t slot, uint16_t value);
  // Exact name: the system vectors first, then the labels; null when unknown.
  TvVectorInf* FindVector(const AnsiString& name);
  // Moves by delta every system vector and label (but the named one) whose value
  // lies above offset, rewriting its slot. Nothing while a RUN-mode edit is open.
  bool ShiftLabels(uint16_t offset, int32_t delta, const AnsiString& leaveOut, bool before);
  void UpdateProtectMarks();

 private:
  void ReportUndrawable(const std::vector<const TTvNet*>& nets);
  void WriteSlot(uint16_t slot, uint16_t value);

  ModelHost host_;
};

// The one central PLC object of the program.
extern TTvPLC* const PLC;
