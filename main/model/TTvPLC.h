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

  // Renaming units: true for the same name in other letter case, else only when
  // the old name is a unit's and no unit holds the new one.
  bool CanRenameSection(const AnsiString& oldName, const AnsiString& newName) const;
  // Renames the unit in the first list that holds the old name; nothing when none does.
  void RenameSection(const AnsiString& oldName, const AnsiString& newName);

  // --- element comments ---
  // The record of an element (its text is normalised first); null when none or invalid.
  TvDocInf* FindDoc(const AnsiString& ref);
  // Sets the comment (cut to 16 characters); with writeImage also its entry in the
  // image's comment area when it belongs there. False for an invalid reference or,
  // with warning 4239, when the comment area has no room; nothing changes then.
  bool SetDocText(const AnsiString& ref, const AnsiString& text, bool writeImage);
  // Sets the description; the record goes when both texts are empty. False for an
  // invalid reference.
  bool SetDocDescription(const AnsiString& ref, const AnsiString& description);
  bool SetDoc(const AnsiString& ref, const AnsiString& comment, const AnsiString& description);
  // The element's cell in DocFlagTable; false for types without one.
  bool GetDocIndex(unsigned char type, uint32_t number, uint16_t& index) const;
  // The element's comment belongs in the image's comment area.
  bool IsDocInProgram(const AnsiString& ref) const;
  // Writes the entry of an element whose comment belongs in the image (true and
  // nothing done for others); false with warning 4239 when there is no room.
  bool WriteDocToImage(const AnsiString& ref, const AnsiString& text);
  // Erases the element's entry; false only for an invalid reference.
  bool DeleteDocFromImage(const AnsiString& ref);
  // Takes every entry of the image's comment area into DocList (only while the
  // main window keeps comments in the program); warnings 4237 / 4238 sum up what
  // could not be taken or disagreed with the list. Always true.
  bool LoadDocsFromImage();

  // --- directives and protected blocks ---
  // Lock (or unlock) the protected blocks of the main-program or subroutine units
  // from an offset on: every block, or only the first; false in single-block mode
  // when a second opener follows an unclosed one, and when no closer ends a block.
  bool LockMainBlocks(uint16_t from, bool all, bool lock);
  bool LockSubBlocks(uint16_t from, bool all, bool lock);
  // Locked and not the block's opener.
  bool IsNetLocked(const TTvNet& net) const;
  // Any network is: 0 a text network, 1 a block opener, 2 a block closer, 3 a text
  // beginning "LADSAVE:CLOSE", 4 locked, 5 an unlocked text beginning "SECT:".
  bool HasMarkerNet(int kind) const;
  bool IsLadSaveClosed() const;
  bool IsLadCopyClosed() const;
  bool IsLadEditClosed() const;
  // The first locked block after the offset forbids its deletion.
  bool IsBlockDelClosed(uint16_t offset) const;
  // The first block after the offset holds an unlocked "SECT:" network.
  bool HasSectDirective(uint16_t offset) const;
  // A network starts at the offset (found) and it is locked and not an opener.
  bool IsNetInLockedBlock(uint16_t offset, bool& found) const;
  // Stamps the project's version counter into the first "FILEVER:" network of the
  // first main unit; true when a network changed.
  bool UpdateFileVerNet();
  // Turns "SECT:" directives into program units; false when there was none.
  bool ApplySectDirectives(int& mainCount, int& subCount);
  // One fixed piece of the key of the enciphered program-block records (kinds 1, 2).
  AnsiString GetCryptKeyPart2(int kind) const;

  // --- comments, vectors and protection marks ---
  bool LoadVectorsFromImage();
  // One more use of a label; a new label record (Value 0) with that slot when unknown.
  void AddLabelUse(const AnsiString& name, uint16_t slot);
  void AddSlotRecord(uint16_t slot, uint16_t value);
  // Exact name: the system vectors first, then the labels; null when unknown.
  TvVectorInf* FindVector(const AnsiString& name);
  // Moves by delta every system vector and label (but the named one) whose value
  // lies above offset, rewriting its slot. Nothing while a RUN-mode edit is open.
  bool ShiftLabels(uint16_t offset, int32_t delta, const AnsiString& leaveOut, bool before);
  // Image byte 19 (new layout): which kinds of directive network are absent.
  void UpdateProtectMarks();

 private:
  void ReportUndrawable(const std::vector<const TTvNet*>& nets);
  void WriteSlot(uint16_t slot, uint16_t value);
  // A modal box from the string table; the link knows that it is shown.
  int ShowBox(int textId, int captionId, int flags);
  int ShowBoxText(const AnsiString& text, int captionId, int flags);
  bool LockBlocks(SectionList& list, uint16_t from, bool all, bool lock);
  bool WalkFirstBlock(uint16_t offset, bool locked, const char* keyword) const;
  const SectionList& ListOfOffset(uint16_t offset) const;
  int ApplySectDirectivesOf(SectionList& list, uint16_t firstStart, bool main);

  ModelHost host_;
};

// The one central PLC object of the program.
extern TTvPLC* const PLC;
