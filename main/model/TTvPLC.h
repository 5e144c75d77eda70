#pragma once
// TTvPLC: the central PLC object, one global instance `PLC`. This is its program
// side: the three program images, the program units built from the project
// image and laid back into it, element comments, labels and vectors, and the
// tables the monitoring fills. Its link side (transports, frames, replies) is
// the program side's ModelLink; link fields in TPLCLinkFields, the link's own
// work in TTvPLCLink*.cpp. Everything runs on the user-interface thread.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "model/CompareImages.h"
#include "model/EditorRecords.h"
#include "model/ModelHost.h"
#include "model/ModuleCatalog.h"
#include "model/OwedReplies.h"
#include "model/SectionList.h"
#include "model/TPLCMem.h"
#include "model/TTvFileSectionNet.h"
#include "model/TTvPLCLinkFields.h"
#include "model/TTvSection.h"
#include "model/TvDocInf.h"
#include "model/TvVectorInf.h"
#include "model/UndoRecords.h"
#include "platform/AnsiString.h"
#include "platform/StringList.h"

// The pending change that the next online-edit request sends: the changed
// vector slots, a data block, the MPARA table words (0 = unchanged) and the
// text-definition flag.
struct TRunEditChange {
  uint16_t Slot[2] = {0, 0};  // 0 = no change recorded
  uint16_t Value[2] = {0, 0};
  uint16_t DataAddress = 0, DataAux = 0;
  uint8_t DataCount = 0;  // at most 32
  uint8_t Data[32];
  uint16_t MPara[4] = {0, 0, 0, 0};
  uint8_t TxtDef = 0;
};

// The memory allocation dialog's counts, in this order.
struct MemAllocInf {
  uint16_t RetentiveM = 0, RetentiveS = 0, Timer001 = 0, Timer01 = 0;
  uint16_t RetentiveC16 = 0, RetentiveC32 = 0, RetentiveR = 0, RORSize = 0;
};

// One line of the used-element list.
struct UseCheckEntry {
  uint32_t Use1 = 0, Use2 = 0;  // the element's words of the two use tables
  char Text[8] = {};            // "%c%d": area letter and element number
};

struct TSimInterface;

class TTvPLC : public TPLCLinkFields, public DetachedLink {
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
  bool RunEditAbandoning = false;
  // The running edit command (1-17, 21 a written RUN-mode edit block; 0 none)
  // and where it, or the open RUN-mode edit block, started.
  uint8_t EditCommandKind = 0;
  TEditStart EditCommandStart;
  TEditStart RunEditBlockStart;
  // The ladder editors' cell rectangle and cell clipboard.
  TCellSelection CellSelection;
  TCellClipboard CellClipboard;
  TRunEditChange RunEditChange;
  // The last label or slot change made while a RUN-mode edit is open: 1 define,
  // 2 undefine, 3 use, 4 release, 5 allocate a slot, 6 free a slot.
  uint8_t RunEditChangeKind = 0;
  // Slot values taken from another image for the RUN-mode edit (at most 15).
  std::vector<std::pair<uint16_t, uint16_t>> RunEditSlotChanges;
  // Single-level undo and the RUN-mode edit block (the ladder editors'):
  // the command kind the undo records describe, whether an undo is available,
  // the window list's Undo running, snapshots held off while a cell paste or
  // delete replaces a network, and the one snapshot a kind-2 command may take.
  uint8_t UndoKind = 0;
  bool UndoAvailable = false;
  bool UndoInProgress = false;
  // A part of the running undo the controller refused (or the link gave up):
  // the undo goes on to its end, the project holds what it put back, and the
  // undo ends false.
  bool UndoPartRefused = false;
  bool UndoSuppressed = false;
  bool UndoArmed = false;
  // An add-networks command above or below the cursor starts the block.
  bool RunEditAddAbove = false;
  bool RunEditAddBelow = false;
  TUndoEditNetInf UndoEditNetInf;
  TRunEditNetInf RunEditNetInf;
  TNetCommandRecord NetCommandRecord;
  // The reference lists that pages and editors monitor (theirs), and all their texts.
  std::vector<const TStrings*> MonitorLists;
  TStringList MonitorRefs;
  // The last list BuildUseCheckList made.
  std::vector<UseCheckEntry> UseCheckList;

  // --- link side: state and transports ---
  // LinkResult := state; -1 also forgets the medium (the transport stays open)
  // and the exchange in progress, 100 only the exchange in progress.
  void ResetLinkState(int32_t state);
  // A dialog's hold on the link ends: no wait owns it and no clock tick is
  // being handled. LinkResult stays as it is, and a request still out keeps
  // its frame, its ticks and its reply owed.
  void ReleaseWaits();
  void SetConnected(bool connected);
  void SetCPUType(uint16_t cpuType);
  // The project image's code-size mark is 'T' or 'V' (program from 256).
  bool IsExtCodeArea() const;
  // Each opening returns false and changes nothing while a medium is open.
  bool OpenSerial();
  // Warning 1114 for a line the modem devices don't know, 1115 when opening
  // or dialling fails; false then.
  bool OpenModem(const AnsiString& line);
  bool OpenUDP();
  bool OpenTCPClient();
  bool OpenTCPServer();
  // The simulator as the link: connected, CPU type from the project's OS word.
  bool StartSimulator();
  // False when no medium is open; else clears the link's online state, stops
  // the transport and forgets the medium.
  bool CloseLink();
  bool GoOffline();
  // After a link command: a failed link (LinkResult negative) gets message
  // 4101 (4270 for a transfer's write the controller refused with digit 1,
  // nothing more for a refusal its digit's box told); an agreed change of the project's model or OS version
  // (1, 2) opens the project-information command.
  void ReportLinkOutcome();

  // --- link side: frames out ---
  // Frames body (at most 2042 bytes) for StationNo into SendBuf and sends it;
  // false, nothing sent, for a longer body.
  bool SendFrame(uint8_t job, const char* body, int length);
  // The same without sending.
  bool BuildFrame(uint8_t job, const char* body, int length);
  // Sends SendBuf over the open medium; false with no medium or nothing framed.
  bool SendPacket();
  // While simulating, a request answered from the simulator's memory; true.
  bool SimuReply(const uint8_t* frame, int length);
  // Re-establishes the transport before a resend the user asked for.
  void RestartTransport();
  // Re-establishes a socket transport after a bad reply.
  void RestartSocket();
  void ClearLinkCounters();

  // --- link side: waiting ---
  // Sends one request as job 11 and, unless noWait, waits for its reply with
  // the interface alive. Taken when answered without an error digit (or sent,
  // with noWait); refused with the reply's digit; not sent when another wait
  // owns the link (beep), when a program transfer or a chain holds it and the
  // request is not its own, when no medium is open or the body does not fit;
  // given up when the user gave it up (4303/4304 No) or the link ended
  // meanwhile.
  RequestResult SendAndWait(const char* body, int length, bool hourglass, bool noWait);
  RequestResult SendAndWait(const AnsiString& body, bool hourglass, bool noWait) override;
  // True, after the busy beep, while a command waits for the controller: what
  // would change the program or the project under the waiting command does
  // not run (a request of its own is refused so too).
  bool RefusedAsBusy();
  // A program transfer (reading, going online, writing, the restore's
  // download) or a backup's, restore's or register file's chain holds the
  // link until it ends: every reply is its steps', and no other window's or
  // command's request may go out beside it.
  bool TransferHoldsLink() const;
  // SendAndWait in transfer mode 7; mode and job come back afterwards.
  RequestResult SendAndWaitStandalone(const char* body, int length, bool hourglass, bool noWait);
  // A request the controller does not answer when it takes it (a clear of
  // everything from CPU 1024, a port's own parameter word or protocol): sent
  // with no 4303/4304 and no resend; taken when no refusal came within
  // patience ms (or an answer came), refused with its digit, not sent as above.
  RequestResult SendUnanswered(const AnsiString& body, uint32_t patience);
  // Runs request, whose next send-and-wait goes out as SendUnanswered's
  // does. silenceTaken false: its silence is a request given up, quietly
  // (nothing asked, nothing told), as a read on a line that may not carry.
  RequestResult Quietly(uint32_t patience, bool silenceTaken, const std::function<RequestResult()>& request);
  // One time-out of the link: the clock's period (ms).
  uint32_t ClockPeriod() const;
  // The controller's port now speaks another protocol (or another line):
  // the link ends offline with no request more, nothing asked.
  void EndLinkQuietly();
  // A request that looks for a controller: true when a valid reply with the
  // right command came back.
  bool SendProbe(bool clearReceive, const char* body, int length, bool hourglass, bool noWait);
  // The main form's clock timer: resends, asks after Retry ticks, polls an idle link.
  void OnClockTick();

  // --- link side: controller services ---
  // RUN ("1A1") / STOP ("1A0") then a status poll, up to tries times; true as
  // soon as the RUN flag follows.
  [[nodiscard]] bool RunPLC(int tries);
  [[nodiscard]] bool StopPLC(int tries);
  // One RUN ("1A1", its error digit in RunReplyError) or STOP ("1A0") and,
  // unless the request was lost, a status read: the request's result when the
  // status was read (IsRun() then tells what the controller does), else the read's.
  RequestResult RunAndPoll();
  RequestResult StopAndPoll();
  RequestResult PollAfter(RequestResult request);
  // A status read refused with digit 1 as a read not given (counted lost).
  RequestResult StatusReadGiven(RequestResult read);
  // "02" with wait; after a status read that was not taken the status bytes
  // say nothing of the controller.
  RequestResult PollStatus();
  // "36" with wait: the station number the reply carried.
  uint8_t ReadStationNumber();
  // The same; station untold unless the request was taken.
  RequestResult ReadStationNumber(uint8_t& station);
  // CPUs from 1024: "00" (stand-alone or plain) and, when answered, its decoding.
  void RefreshStatus(bool standalone);
  // Decodes the "00" reply in RecvBuf into the status fields; StatusValid.
  void ParseStatusReply();
  // The project image's word at the address to program memory, in the form of
  // the connected CPU; then the MEMORY_PACK note. While another wait owns the
  // link the request goes out without a wait of its own.
  void WriteProgramWord(uint16_t address) override;
  RequestResult WriteProgramWordOld(uint16_t address);
  // Baud, parity code (0 none, 1 odd, 2 even) and the two flag bits of a port
  // register's parameter word; false for a port outside 0-4.
  static bool DecodePortParams(int port, uint16_t word, uint8_t& bit4, uint8_t& parity, uint8_t& bit6,
                               int& baud);
  static bool IsStandardBaud(int baud);
  // Bytes 192-199 of the controller's first 256 into the project image.
  void ReadSystemBlockHead();
  // From CPU 1024 the controller does not answer the clear of everything:
  // taken once sent and not refused; the link then ends without 4303/4304.
  RequestResult ClearPLCAll();
  // A clear-of-everything body ("16", "1F...") by that rule.
  RequestResult SendClearAll(const AnsiString& body);
  RequestResult ClearPLCLadder();
  // Another port of the controller holds program editing (CPUs from 1024):
  // false, with report message 4477.
  bool CheckEditPort(bool report);
  // "3B" from CPU 1058; not sent below.
  RequestResult StartFlashBurn();
  // "33" with item '0'-'4'; a taken item clears its pending flags.
  RequestResult SaveToFlash(char item);
  RequestResult SavePendingToFlash();
  void NoteMemoryPack() override;
  // Compares the controller's program from address with the project (first
  // difference: message 4476, offline, false). A block that was not read
  // verifies nothing: false, without 4476. answered: every block it read was
  // answered (or a difference found), so that the comparison took place.
  [[nodiscard]] bool VerifyProgramWithPLC(uint16_t address, uint16_t length);
  [[nodiscard]] bool VerifyProgramWithPLC(uint16_t address, uint16_t length, bool& answered);
  bool ReadProgramRange(uint16_t address, uint16_t length, bool writeBack, bool goOn);
  bool ReadProgramRange(uint16_t address, uint16_t length, bool writeBack, bool goOn,
                        bool& complete) override;
  // The first address where the project image and the controller's copy
  // differ (bytes the controller changes by itself aside); 0 when none, and
  // then the controller's own bytes are taken into the project.
  uint32_t FindImageDifference(bool whole, uint32_t start, uint32_t end);

  // --- link side: transfer starts ---
  // Each clears LinkResult; false with no medium open. "02" as job 1 in
  // transfer mode 1 (into the project), 2 (into PLCMem) or 3 (download).
  bool StartReadFromPLC(uint8_t station);
  bool StartReadForOnline(uint8_t station);
  bool StartWriteToPLC(uint8_t station);
  // "2000" as job 12, once a reply still out has come in.
  bool StartReadRegFile();
  // Replies go to the monitoring step again.
  void EndRegFile();
  // Transfer steps: "2A" as job 2; the status request of the project's family.
  void SendSysInfoQuery();
  void SendStatusQuery();

  // --- link side: RUN guards ---
  // Before a change reaches a running controller: RUN-mode editing entered or
  // the controller stopped; false when the user refused, the controller still
  // runs after its STOP (a refusal told) or a request hangs.
  bool CheckRunEdit(bool allowRunEdit, bool editsProgram);
  // Before a project-level command: the open RUN-mode edit block is ended.
  bool CheckRunEditDone();
  // STOP with one try (the RUN-mode edit flags cleared only once it took); true when stopped.
  bool SetPLCRun(bool run) override;

  // --- link side: request builders ---
  bool WriteSystemBlock(uint8_t parts) override;
  RequestResult WriteIOModuleConfig(uint16_t address, uint16_t count);
  // The writes of read-only registers (R5000 on) and of runs of registers
  // are false when a request goes unanswered or is refused; the requests
  // after it are not sent.
  bool WriteRORFromValues(uint16_t first, uint16_t count) override;
  // Offline (or beyond the ROR size offline) the image alone: taken. Online
  // a value inside the ROR size stays in the image only when the
  // controller's program memory took it; either way a value kept marks the
  // project changed.
  RequestResult WriteRORValue(int index, uint16_t value);
  RequestResult WriteRORValues(const AnsiString& ref, const uint16_t* values, int count);
  // Protection field 132, 140, 148, 156 or 164 set or cleared on the
  // controller. When the request is not taken, the password mark and the
  // system sum it wrote before go back as they were, in the image and on the
  // controller (PasswordBytesLeft: that put-back was not taken either).
  RequestResult WritePLCProtection(bool set, uint16_t fieldOffset);
  bool PasswordBytesLeft = false;
  // The station number to the controller; StationNo follows it once taken,
  // and also when given up (the controller may have taken it). With store,
  // the program's station byte goes into the image only after that, and then
  // to the controller.
  RequestResult WriteStationNumber(uint8_t station, bool store, bool valid);
  RequestResult ReadStatusAtStation();
  // The comment-area bytes from offset (count of them) to the controller.
  void WriteImageBytes(uint16_t offset, uint16_t count) override;
  RequestResult WriteImageBytes(uint16_t writeAddress, uint16_t eraseAddress, const uint8_t* data,
                                int eraseCount, int writeCount);
  // A register's live write: not sent without a link (a read-only register
  // inside the ROR size goes into the image then, and that is taken).
  RequestResult WriteRegister(const AnsiString& ref, uint16_t value, bool noWait);
  // The 32-bit twin: a C32 value or a register pair (a read-only pair also
  // into the image and program memory).
  RequestResult WriteRegister32(const AnsiString& ref, uint32_t value);
  RequestResult SendBitControl(const AnsiString& ref, char operation);
  RequestResult WriteRegisters(const AnsiString& ref, const uint16_t* values, bool storeROR, int count);
  // Runs write and returns its result, and tells the user once (the outermost
  // of nested calls) why it did not go through: a waited request the
  // controller refused with error digit 1, which the link drops without a
  // word, with "PLC未接受写入的数值!"; else a request never sent or given up
  // with "联机发生错误或取消联机动作!". Warning digits were told by the link.
  // True when every request went through; the user has been told otherwise.
  template <class Write>
  bool TellRefusedWrite(Write&& write) {
    return TellWatchedRun(false, write);
  }
  // Tells what one result that was not taken asks for, as TellRefusedWrite
  // does; whether it was taken.
  bool TellNotTaken(RequestResult result);
  // The same for reads: one refused with digit 1, never sent or given up is
  // told with "联机发生错误或取消联机动作!"; a warning digit told its own box.
  // True when every read was answered.
  template <class Read>
  bool TellUnansweredRead(Read&& read) {
    return TellWatchedRun(true, read);
  }
  bool TellNotAnswered(RequestResult result);
  // Inside a watched run, one of its requests was refused or lost: the
  // watch tells the user at its end.
  bool NotTakenWatched() const {
    return refusalWatches_ > 0 &&
           (SilentRefusals != outerWatch_.refusals || LostRequests != outerWatch_.lost);
  }
  // While the controller lacks a change of the project (ChangeNotTaken), a
  // later one, placed by the project's addresses and carrying the project's
  // sums, would not fit the program it holds: it is held back and the
  // project keeps it; linking again compares the two and offers the
  // download. Told (4476) unless the watch around it tells a refusal of its
  // own, and once per watched command: an undo, a paste or a replacement
  // holds back one per network. True when the change is held back.
  bool HoldBackChange();
  // A command found the link ended under it: "联机发生错误或取消联机动作!", as
  // TellNotTaken tells a request that was lost.
  void ReportLinkFailure() { TellNotTaken(RequestResult::NotSent()); }
  // Waited requests the controller refused with error digit 1 so far.
  uint32_t SilentRefusals = 0;
  // Requests of send-and-waits never sent or given up so far.
  uint32_t LostRequests = 0;
  // The read request of count five-character references; the body's length.
  int BuildReadRequest(char* body, int count, const char* refs) const;

  // --- link side: segment bodies (newer CPUs) ---
  // Each writes its body into a caller buffer of link_frame::kMaxBody bytes;
  // length 0 when the counts don't fit one body.
  void BuildRORSegmentWrite(int first, int count, int& length, char* body) const;
  void BuildSysSegmentWrite(uint16_t address, int count, int& length, char* body) const;
  void BuildIOConfigWrite(uint16_t address, int count, char* body, int& length);
  // The first data bytes of the last reply (two below CPU 1024, the rest 0).
  void GetReplyBytes(uint8_t out[4]) const;
  void MainUnitIOByCode(char code, AnsiString& text, int& outputs, int& inputs) const override;
  // The controller's modules into the project's list and the controller's, as
  // ReadIOModulesText stores them; false (lists kept) for an older CPU, no
  // answer or another echo.
  bool ReadIOModules();
  uint8_t StatusSequence() const override { return StatusInf.IOConfigSeq; }
  uint8_t StatusModelKind() const override { return StatusInf.ModelKind; }
  char StatusIOSizeCode() const override { return StatusInf.IOSizeCode; }

  // --- link side: the trace ---
  // Records the frame sent / received around a failure (error, time-out).
  void TraceSend(bool error, bool timeout);
  void TraceRecv(bool error, bool timeout);
  static bool IsCloseCommand(int command);

  // The steps that take replies, by job (TPLCJob); an empty one takes nothing.
  // The result of job 5's step is RecvData's.
  std::array<std::function<int()>, 33> JobSteps;

  // --- link side: replies in ---
  // One received chunk (at most 2048 bytes): 1 handled or waiting for more, 0 refused.
  int RecvData(const uint8_t* bytes, int count);
  // The frame check, and the shape of a reply: room for station, command and
  // error digit, all hex.
  bool CheckFrame(const uint8_t* frame, int length) const;
  // Answers a request received in slave mode: 0 answered, 1 checksum error,
  // 2 format error, 3 address error, 4 command not supported.
  int SlaveAnswer(const uint8_t* frame, int length);

  // --- ModelLink ---
  bool Connected() const override { return connected_; }
  bool Simulating() const override { return simulating_; }
  uint16_t CPUType() const override { return cpuType_; }
  uint8_t StatusByte(int index) const override { return index >= 0 && index < 4 ? StatusBytes[index] : 0; }
  void ResetForProject() override;
  // While simulating the simulated RUN flag; else RUN of the last status and connected.
  bool IsRun() const override;
  uint8_t TransferMode() const override { return XferMode; }
  uint16_t AccessWord() const override { return accessWord_; }
  void SetMessageBoxShown(bool shown) override {
    if (shown)
      BeginModalPause();
    else
      EndModalPause();
  }
  // A box of the link opens: its time is not waiting for the requests out
  // before it, nor for the waits begun before it.
  void BeginModalPause() {
    ModalPause = true;
    ++boxesStanding_;
  }
  // A box of the link closed: ModalPause clear unless a box beneath it still
  // stands, and every wait's time-out starts again, so that the time the box
  // stood does not count as waiting.
  void EndModalPause() {
    if (boxesStanding_ > 0) --boxesStanding_;
    ModalPause = boxesStanding_ > 0;
    ++pausesEnded_;
  }
  AnsiString ReplyFrame() const override;
  void SetSimRun(bool run) override { SimRun = run; }

  // The main window and the link attach here; parts left null stay detached.
  void SetHost(const ModelHost& host) { host_ = CompleteHost(host); }
  const ModelHost& Host() const { return host_; }

  // --- life of a project's program ---
  // Init of the project image for a new or loaded project; clears the element
  // states, the password flags, the undo and the link's project state. Always true.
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

  // --- engine parameters, model texts and checks ---
  // The engine's system parameters from the project image.
  void SetEngineParams() const;
  uint16_t GetLadOSVersion() const;
  uint8_t GetLadFlags() const;
  // "Vks-MC(v4.60)": series, kind and version of a model class (16, 64) and CPU
  // type code; false for another class.
  bool FormatVersionText(AnsiString& text, uint8_t modelClass, uint16_t cpuType) const;
  // "Vke-40MA(v3.x)": with the point count the controller reports in R4167.
  bool FormatModelPoints(AnsiString& text, uint8_t modelClass, uint16_t cpuType);
  // The full model name of a main unit by its I/O size code, optionally numbered
  // "0." with its I/O ranges, optionally with its version.
  bool FormatModelName(AnsiString& text, char unitCode, bool withPrefix, bool withVersion, uint16_t cpuType,
                       uint8_t modelClass) const;
  void ApplyOemModelName(AnsiString& text) const;
  void SetOemModelTag(AnsiString& text) const;
  // The series of the program's contents and of the project's controller agree
  // (always for the old layout); mode 1 and 2 show messages 1165 / 1166 when not.
  bool CheckProgramSeries(int mode);
  // The connected controller's ASIC (CPU types 608-767 with bit 0 of status
  // byte 1 clear) takes its program only from the older tool: warning 4507
  // and false; true otherwise.
  bool CheckAsicProgramWrite();
  // The connected controller has communication port 0-4.
  bool HasCommPort(int port) const;
  // True when the image lacks its signature; an old image with one gets its
  // system head and the mark below its vector head repaired.
  bool IsImageInvalid();
  bool IsRunEditOpen() const { return RunEditEntered && RunEditPending && !RunEditWriting; }
  bool IsRunEditMode() const;
  // 0-3: how far passwords protect the program (3 main program, 2 subroutines).
  int GetPasswordLevel() const;
  bool CanAutoSave();
  // The low byte of the engine's header check: 0 = a valid image header.
  uint8_t CheckHeadSyntax() const;
  // Link-table text of an operand for the connected controller.
  bool TypeToLinkStr(char* text, unsigned char type, uint32_t number) const;
  // Stray bytes in the image's unused areas; information 4378 when there are.
  bool IsFreeAreaDirty();
  // The lowest controller OS a module needs (0 when unknown), and the highest of
  // those over the project's modules.
  uint16_t GetModuleMinOS(const AnsiString& name) const;
  uint16_t GetModulesMinOS() const;
  // The data table a function box at (row, column) works on: its references and
  // table type (a data-table type code); with report, warning 4236 for a
  // high-speed CLINK on a port other than 2.
  bool GetNodeTable(bool report, const TTvNet& net, AnsiString& second, AnsiString& first, uint32_t& type,
                    int column, int row);
  static bool IsCompareFunc(uint8_t flag, uint8_t function);
  AnsiString GetCryptKeyPart3(int kind) const;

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
  // Kept by the ladder editor for its cursor network: it carries the
  // block-start mark; it is locked.
  bool CursorBlockStart = false, CursorBlockLocked = false;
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

  // --- element values, monitoring lists and network marks ---
  // The status column's text: enabled or disabled for bits, ON / OFF for timers
  // and counters, the display format's name (0-5) for registers; false otherwise.
  bool GetRefStatusText(AnsiString& text, unsigned char type, uint32_t number, int format) const;
  // The current value: ON / OFF, or the value in a display format; a read-only
  // register inside the allocated area is read from the project image.
  bool GetRefValueText(AnsiString& text, unsigned char type, uint32_t number, int format) const;
  // False when the list is (not) registered; otherwise the monitored texts are merged again.
  bool AddMonitorList(const TStrings* list);
  bool RemoveMonitorList(const TStrings* list);
  bool RebuildMonitor();
  void ClearFindMarks();
  void ClearCheckMarks();
  void ClearTreeMarks();
  // The first network, main units first, that carries the mark.
  bool FindNetByFindMark(int16_t mark, TTvSection*& section, int& index) const;
  bool FindNetByCheckMark(int16_t mark, TTvSection*& section, int& index) const;
  // Fills ElementUseTable with the engine's use check of the project image.
  void RunUseCheck();
  // A stored value text into the element's cell (a 32-bit element also the
  // next cell): a bit takes 1 for a text beginning "ON", else 0; format 5 takes
  // a float's bit pattern. False for a bad reference, an element without a
  // value cell or a text that is no constant.
  bool SetValueFromText(const AnsiString& ref, const AnsiString& valueText, int format);
  // Copies stored words (low byte first) into the cells from the element's on;
  // false for a bad reference, a negative count or a block past the table.
  bool SetValueBlock(const AnsiString& ref, const uint8_t* data, int32_t bytes);
  // An image of the 0x400 family holds read-only register words other than
  // 0xFFFF beyond its allocated size.
  bool RORHasDataBeyondSize() const;
  // From OS 0x400: the read-only register words beyond the allocated size
  // become 0xFFFF and the ROR sum is recomputed.
  void ClearUnusedROR() override;

  // --- I/O module lists ---
  // Text lines are packed into text, each ended by a zero byte.
  // The controller's modules (CPU type 1024 and up): numbered 1 gives "%d.%s : "
  // (a board "%s : ") and the element ranges; with store the names go into the
  // main window's lists. False without a good reply (information 4505 for a bad one).
  bool ReadIOModulesText(AnsiString& text, uint8_t numbered, bool replace, bool store);
  // The same lines for the project's modules; "?.%s : " for one the database does
  // not know. False for an unknown main unit or the old layout.
  bool GetIOModulesText(AnsiString& text) const;
  bool FindModuleByCode(uint16_t osVersion, uint8_t code, ModuleIOCounts& counts, AnsiString& name) const;
  bool FindModuleByName(const AnsiString& name, uint8_t& code, ModuleIOCounts& counts) const;
  bool FindMainUnit(const AnsiString& name, int& inputs, uint16_t& maxOS, uint16_t& minOS,
                    int& outputs) const;
  bool GetModulePower(const AnsiString& name, ModulePower& power) const;
  bool IsModuleUnExp(const AnsiString& name) const;
  bool IsModuleUnExpB(const AnsiString& name) const;
  // Appends "DI:X12~X19,DO:Y8~Y15" ... for the counts that are not 0 and moves the numbers on.
  static void FormatModuleIO(AnsiString& text, ModuleIONumbers& numbers, const ModuleIOCounts& counts);
  static uint16_t GetAnalogModuleCode(const AnsiString& name);
  uint16_t FindProjectAnalogModule() const;

  // --- element use list, memory allocation, ROR range ---
  // Lists area 0-8 ("EXYTCSMRD") in view 0 used, 1 unused, 2 all, 3 suspicious;
  // returns the view's count.
  int BuildUseCheckList(int area, int view);
  // "%c%d" of an element index; false for indexes in no area.
  static bool UseIndexToRef(uint16_t index, char* text);
  // Takes the counts into the project image and brings program and controller up
  // to date; false only when a needed download did not complete.
  bool ApplyMemAllocation(const MemAllocInf& counts);
  // R<first> lies inside the allocated read-only registers and R<first + count - 1> beyond.
  bool CrossesRORLimit(uint32_t first, uint32_t count) const;

  // --- reference replacement ---
  // Replace count consecutive references from oldRef by those from newRef. Locked
  // blocks refuse (information 4208, false); places that cannot be replaced are
  // listed for confirmation (a cancel answers true, having replaced nothing); the
  // number replaced is reported (1126). done, when given, tells whether at
  // least one use was replaced and no network in scope refused its new code
  // (4180): only then do the comments follow. A change the controller
  // refused is told (4270) and kept in the project.
  bool ReplaceRefInProgram(const AnsiString& oldRef, const AnsiString& newRef, int count,
                           bool* done = nullptr);
  bool ReplaceRefInSection(const AnsiString& name, const AnsiString& oldRef, bool selectedOnly, int count,
                           const AnsiString& newRef, bool* done = nullptr);
  int ReplaceRefInSectionNets(const AnsiString& name, const AnsiString& oldRef, bool selectedOnly, int count,
                              const AnsiString& newRef);
  // The operands replaced in one network; 0 when none or when it does not
  // compile (4180, and *refused set when given).
  int ReplaceRefInNet(TTvNet& net, const AnsiString& oldRef, int count, const AnsiString& newRef,
                      bool* refused = nullptr);
  // Moves the comments of count elements; false at the first failure. An
  // element that is its own target (M10 to M010) keeps its comment.
  bool MoveDocRange(const AnsiString& from, const AnsiString& to, int count);

  // --- labels and vectors ---
  // Slots are image words, low byte first, holding the byte offset of their
  // target network; 0xFFFF is a free slot. Changes are recorded in RunEditChange.
  bool IsLabelDefined(const AnsiString& name) const;
  // A system vector of the model generation, else a label (false when already
  // defined or no slot is left).
  bool DefineLabel(const AnsiString& name, uint16_t offset);
  bool UndefineLabel(const AnsiString& name);
  // One more use; a new label gets a slot (written 0x0000). False when no slot is left.
  bool UseLabel(const AnsiString& name, uint16_t& slot);
  bool ReleaseLabel(const AnsiString& name);
  // The record's slot; -1 and false when unknown.
  bool GetLabelSlot(const AnsiString& name, int32_t& slot);
  // Set a vector's value and record its slot; false when unknown or both change
  // pairs are taken.
  bool SetLabelValue(const AnsiString& name, uint16_t value);
  bool UpdateLabelValue(const AnsiString& name, uint16_t value);
  bool MoveLabelSlot(const AnsiString& name, uint16_t slot, uint16_t value);
  // The label the network at offset defines; false outside the program.
  bool GetLabelAtAddress(uint16_t offset, AnsiString& name) const;
  // Collects the labels and system vectors whose slots point at labelled networks;
  // false at a system-vector word that points at a network without a label.
  bool LoadVectorsFromImage();
  // One more use of a label; a new label record (Value 0) with that slot when unknown.
  void AddLabelUse(const AnsiString& name, uint16_t slot);
  // Unnamed slots (of BREAK instructions).
  bool AllocVectorSlot(uint16_t& slot);
  bool NewSlotRecord(uint16_t& slot);
  bool FreeVectorSlot(uint16_t slot);
  bool DeleteSlotRecord(uint16_t slot);
  void AddSlotRecord(uint16_t slot, uint16_t value);
  void SetSlotValue(uint16_t slot, uint16_t value);
  // Exact name: the system vectors first, then the labels; null when unknown.
  TvVectorInf* FindVector(const AnsiString& name);
  // Moves by delta every system vector and label (but the named one) whose value
  // lies above offset, rewriting its slot. Nothing while a RUN-mode edit is open.
  bool ShiftLabels(uint16_t offset, int32_t delta, const AnsiString& leaveOut, bool before);
  // Copies the vector words (or the unnamed slots' values) that differ in another
  // 64 KB image into the project image; while connected also to the controller.
  bool SyncVectorTable(const uint8_t* other);
  bool SyncSlotValues(const uint8_t* other, bool writeOnline, bool record);
  // The MPARA table word of a pulse output 0-3 (new layout).
  void SetMParaTable(int axis, uint16_t reference);
  void ClearMParaTable(int axis);
  void ClearRunEditChange();
  // The name when no defined label or held system vector has it, else the first
  // free variant with a number, within 6 characters; "LBL_?" when none is free.
  AnsiString MakeUniqueLabel(const AnsiString& name) const;

  // --- comments and protection marks ---
  // Image byte 19 (new layout): which kinds of directive network are absent.
  void UpdateProtectMarks();

  // --- program transfers and project image conversions ---
  // Image address of block 0 of the current phase (newer layouts).
  uint16_t BlockBase = 0;
  // The program-password step: pending, accepted, and the project unlocked by it;
  // the password typed for this controller and the text accepted for reading.
  bool PasswordPending = false, PasswordAccepted = false, UnlockedByPassword = false;
  AnsiString EnteredPassword, SubPasswordText;
  // The project image as a read into it found it; a read that fails or is
  // cancelled puts it back (RestoreTransferStart) rather than leave half a program.
  std::unique_ptr<TPLCMem> ReadStartImage;
  // What an ended transfer changed in the project goes back: the image a
  // read into it found, the protection marks byte a download cleared.
  void RestoreTransferStart();
  // Puts the transfer steps (jobs 1-9 and 32) into JobSteps.
  void InstallTransferSteps();
  // The steps by job; true when they sent a next request or ended normally.
  bool OnXferStart();
  bool OnXferSysInfo();
  bool OnXferStatus();
  bool OnXferCodeSize();
  bool OnXferSysBlock();
  bool OnXferRORBlock();
  bool OnXferLadderBlock();
  bool OnXferDocBlock();
  bool OnXferVectorBlock();
  // Jobs 5-9 of the older layouts (128-byte blocks by number).
  bool OldPhaseStep(uint8_t job);
  bool EnterProgramPassword();
  bool CheckPasswordOnRead();
  // The write request of one block into body; its length.
  int BuildProgBlockWrite(AnsiString& body, uint16_t index) const;
  // False, with "Pointer over ladder size", for an address past the image.
  bool CheckImageAddress(uint32_t address);
  // The last 32 bytes of a 128-byte (older) or 256-byte block are all 0xFF.
  bool IsBlockTailEmpty(const uint8_t* block) const;
  // Runs StartWriteToPLC and its chain to the end under the progress window;
  // true when it finished. The window learns of the end from the answer to
  // the clock's idle poll, which runs only while the main form is online.
  bool DownloadProgram() override;
  // After a failed or cancelled download: hides the gauge, reports the
  // outcome, closes the link and puts the main window to offline editing.
  void AbandonDownload() override;
  // Between the two older code sizes, and from an older layout to 0x400.
  void ConvertCodeSize(bool to13K);
  // False, with the project as it was and the network named in a message, when a network
  // cannot be converted to the 0x400 code or would grow past a network's 256 bytes; false
  // with message 4409 when the converted program would not fit the 0x400 program area.
  bool ConvertCodeSize20();
  // Every network to the 0x400 code in the units only, or none (false, told as above);
  // the image stays as it was. grown: the old start and the length change of each
  // converted network, for the labels behind it.
  bool ConvertNetsV30ToV40(std::vector<std::pair<uint16_t, int32_t>>& grown);
  // The controller's model text (fromPLC) or the project's; "Unknow" when none.
  AnsiString GetModelText(bool fromPLC, bool withPrefix, AnsiString& text);
  AnsiString GetCryptKeyPart1(int kind) const;
  bool IsUnknownOemModule(const AnsiString& model) const;
  void ReadConfigRegs();
  // The I/O configuration registers kept with the project, written after a download.
  void WriteConfigRegs();
  // Asks for the program password (kind 0), sub-program password (2) or
  // program ID (3) until it is accepted, against the project (localCheck)
  // or by the controller; true also when no entry is needed.
  bool EnterPLCPassword(int kind, bool localCheck, const AnsiString& projectText);
  // Whether an older controller has the larger program memory; false when
  // the request went unanswered.
  bool ReadPLCCodeMarker(bool& large);
  // The controller's program memory a comparison reads: all of it from CPU
  // 1024; below, the area of the controller's code size, which must be the
  // project's (else message 1058 or 1059 and false). False also when the
  // code size went unanswered.
  bool GetProgramArea(uint16_t& start, uint32_t& length);

 private:
  // Link helpers.
  void SetPanel(int panel, const AnsiString& text) { host_.statusBar->SetPanelText(panel, text); }
  bool OpenMedium(TLinkMedium medium);
  void ForgetTransfer();
  // A message box about the link: the reply time-out waits meanwhile.
  int LinkBox(const AnsiString& text, int captionId, int flags);
  // Counts a bad frame; sends the request out again when `resend` and the link goes on.
  int ReplyProtocolError(bool resend = true);
  // Counts a reply echoing another command; sends the request out again when `resend`.
  int ReplyWrongEcho(int echoed, int sent, bool resend);
  // Runs [from, to) of the comment area to the controller, a refusal told.
  void WriteDocBytes(const std::vector<std::pair<uint32_t, uint32_t>>& runs);
  // The RUN guard's STOP and status poll: false while the controller still
  // runs (a refusal with digit 1 told; a warning digit has shown its box).
  // STOP before an edit: true once a status read after it shows the
  // controller stopped; a controller that runs on is asked about again (4450).
  bool StopToEdit();
  void ClearRunEditBlockFlags();
  void DropOverflow();
  // Waiting: the time-out rule (false: the wait ended), the end of a wait,
  // the tick with a reply awaited.
  struct WaitBase {
    uint32_t since;   // when the time-out started
    uint32_t pauses;  // the link boxes closed by then
    // The link's boxes standing when the wait began, beneath it: the wait
    // runs in their loop and they cannot close before it ends.
    bool underBox;
    int boxes;
  };
  bool WaitTimeOut(WaitBase& base, bool hourglass);
  // The link's boxes closed so far (EndModalPause), and those standing.
  uint32_t pausesEnded_ = 0;
  int boxesStanding_ = 0;
  // A box of the link stands that opened after a wait or a request began at
  // depth boxes (underBox: a box stood then). A box that stood before is
  // beneath it, and its time is the wait's own: paused by it, a request sent
  // from a box's loop (a timer's) would never be asked about, and the box
  // never close.
  bool PausedFor(bool underBox, int boxes) const {
    return ModalPause && (!underBox || boxesStanding_ > boxes);
  }
  // The same for the request out: the boxes standing when it was last sent.
  bool sentUnderBox_ = false;
  int sentBoxes_ = 0;
  // Before a chain: lets the replies still owed arrive without handing them
  // to a job's step and without resending. Ends when every copy sent has
  // been answered, or one time-out after the last reply with copies still
  // owed (their replies are then taken as theirs, not the chain's); a
  // request left unanswered for the link's retries takes the link's rule.
  // False when the link ended meanwhile.
  bool AwaitOutstandingReply();
  // The replies still owed are the requests' sent so far, however their echo
  // matches the next request's.
  void FenceOwedReplies();
  // A chain's next request, built now: while copies of the request just
  // answered are still owed (it was resent), it goes out once their replies
  // came in, dropped as that request's, or after a period without a reply
  // (the copies are then taken as lost), so that a late reply to a resent
  // request meets no request it could pass for.
  bool SendAfterOwedReplies(uint8_t job, const AnsiString& body);
  // The request held back goes out unless copies are still owed and a reply
  // came within the last period (true: sent or still held back).
  bool SendHeldBackRequest(uint32_t now);
  bool requestHeldBack_ = false;
  bool chainStarting_ = false;  // the wait before a chain ended; its first request is next
  void EndWait(bool hourglass);
  void TickAwaited();
  // After the frame checks: error digit, the link's own commands, dispatch.
  int HandleReply();
  int WarnErrorDigit();
  // A reply of a program transfer's chain refused with an error digit: no
  // step takes it, so the transfer ends here (LinkResult -1), the refusal
  // kept for ReportLinkOutcome; told: its digit's box was shown.
  void EndRefusedTransfer(bool told);
  // The same reply in a system backup's or restore's chain: kept for SysChainRefusal.
  void NoteSysChainRefusal();
  enum class TransferRefusal : uint8_t { None, Told, WriteRefused };
  TransferRefusal transferRefusal_ = TransferRefusal::None;
  // The download's protection marks byte before its clear step changed it.
  std::optional<uint8_t> downloadMarks_;
  void TakeStatusBytes();
  int DispatchReply();
  // The "2A" reply's checks: -1 to go on, else RecvData's result.
  int CheckSysInfoReply();
  int CompareControllerWithProject(uint8_t modelClass, uint16_t os);
  void TraceRecord(char kind, int seq, const char* suffix, const uint8_t* frame, int length, uint32_t tick,
                   bool dateStamp);
  // "<head> [tick] length" and a hex dump to the trace window when its link item is ticked.
  void TraceFrame(const char* head, uint32_t tick, const uint8_t* frame, int length);

  void ReportUndrawable(const std::vector<const TTvNet*>& nets);
  void WriteSlot(uint16_t slot, uint16_t value);
  // A modal box from the string table; the link knows that it is shown.
  int ShowBox(int textId, int captionId, int flags);
  int ShowBoxText(const AnsiString& text, int captionId, int flags);
  bool LockBlocks(SectionList& list, uint16_t from, bool all, bool lock);
  bool WalkFirstBlock(uint16_t offset, bool locked, const char* keyword) const;
  const SectionList& ListOfOffset(uint16_t offset) const;
  int ApplySectDirectivesOf(SectionList& list, uint16_t firstStart, bool main);
  void NoteChangeKind(uint8_t kind);
  void RecordSlotChange(uint16_t slot, uint16_t value);
  // A free slot of the vector area, else a new one below its head; false when
  // the area may not grow.
  bool TakeNewSlot(uint16_t& slot);
  bool MakeSlotBelowHead(uint16_t& slot);
  void WriteCheckWords();
  bool CheckReplaceInScope(const SectionList& list, const TTvSection* only, const AnsiString& oldRef,
                           const AnsiString& newRef, int count, bool selectedOnly,
                           std::vector<AnsiString>& lines);
  // The networks of section in scope replaced; refused set when one did not compile.
  int ReplaceInSection(TTvSection& section, const AnsiString& oldRef, bool selectedOnly, int count,
                       const AnsiString& newRef, bool& refused);

  // A request body sent with wait, with the hourglass.
  RequestResult Request(const AnsiString& body) {
    return SendAndWait(body.data(), int(body.size()), true, false);
  }
  // The program word at address to the controller; its result. While another
  // wait owns the link the request goes out without a wait of its own.
  RequestResult SendProgramWord(uint16_t address);
  // Settles count ROR words from index that were put into the image for a
  // program-memory write: kept and the project marked changed when stored
  // was taken, else put back as before holds them.
  RequestResult SettleRORWords(int index, const uint16_t* before, int count, RequestResult stored);
  RequestResult SendInsideWait(const AnsiString& body);
  struct WriteWatch {
    uint32_t refusals, lost;
  };
  WriteWatch WatchWrite();
  WriteWatch outerWatch_{};  // the counts when the outermost watch began
  // The outermost watch tells what went wrong meanwhile; a read's refusal as a lost request.
  void TellWatched(const WriteWatch& watch, bool read);
  template <class Run>
  bool TellWatchedRun(bool read, Run& run) {
    const WriteWatch watch = WatchWrite();
    const bool done = bool(run());
    TellWatched(watch, read);
    return done;
  }
  // "%04X" of the access word's complement.
  AnsiString AccessText() const;
  // The ROR words [index, index + count) of the image to program memory.
  RequestResult SendRORWords(int index, int count, bool gauge);
  // count items in requests of at most perPiece, body(done, n) each, waited
  // for; stops at the first one that has no body or is not answered. With
  // gauge the main form's gauge shows the share sent and is hidden at the end.
  RequestResult SendInPieces(int count, int perPiece, bool gauge,
                             const std::function<AnsiString(int, int)>& body);
  bool StartRead(TPLCMem& image, uint8_t station, uint8_t mode);
  // The register's live write only (the image and program memory aside).
  RequestResult WriteRegisterLive(const AnsiString& ref, uint16_t value, bool noWait);
  // 0x1C head of the older CPUs for the program word at address.
  AnsiString OldWordHead(const char* addressPart, uint16_t data, char syntax) const;

  ModelHost host_;
  // Link fields answered through ModelLink.
  bool connected_ = false;
  bool simulating_ = false;
  uint16_t cpuType_ = 0;
  uint16_t accessWord_ = 0;
  // RecvBuf holds a frame already handed on, not one in progress.
  bool recvComplete_ = false;
  // The reply awaited by a send-and-wait was accepted / refused by its error digit.
  bool replyAccepted_ = false;
  bool replyRefused_ = false;
  uint8_t refusedDigit_ = 0;
  // The digit of the refused reply the backup's or restore's chain stands on.
  uint8_t sysChainRefused_ = 0;
  // A request unanswered by design is awaited: no 4303/4304, no resend; its
  // wait ends quietly after its patience (ms) or the clock's second tick,
  // and a clear of everything then ends the link state as the controller does.
  bool unansweredByDesign_ = false;
  bool unansweredNext_ = false;  // the next request sent is such a one
  bool unansweredTaken_ = true;  // its silence counts as taken
  bool unansweredEnded_ = false;
  uint32_t unansweredPatience_ = 0, unansweredSentAt_ = 0;
  void EndUnansweredWait();
  // TellRefusedWrite calls in progress.
  int refusalWatches_ = 0;
  bool heldBackTold_ = false;  // within the outermost watch
  // Copies of requests sent whose replies are still to come; while a chain
  // waits for them the clock resends nothing.
  OwedReplies owed_;
  bool holdResends_ = false;
  uint32_t clockTicks_ = 0;     // clock ticks handled so far
  uint32_t statusAskedAt_ = 0;  // when the status ("02") was last asked
  // How long a copy may stay unanswered before it is taken as lost: the
  // link's whole patience and one time-out more.
  uint32_t OwedLifetime() const;
  // AwaitOutstandingReply's rule: a reply is still due at now.
  bool ReplyStillDue(uint32_t now);

 public:
  // --- link side: registers, register files, dial-back and monitoring ---
  static constexpr size_t kSysBackupCells = 24162;
  // The data words of a reply frame of 2048 bytes.
  static constexpr size_t kReplyWords = 512;
  // The register file: 156 blocks of 64 words from this cell of SysBackupTable.
  static constexpr size_t kRegFileFirstCell = 4066;
  static constexpr int kRegFileBlocks = 156;
  // Controller data of a system backup or a register file: bit cells as in
  // ElementStatusTable, register cells holding the controller's words (the
  // files keep them high byte first).
  std::vector<uint16_t> SysBackupTable = std::vector<uint16_t>(kSysBackupCells, 0);
  // What the last plain reply left for its waiting caller: data words (or
  // bytes, low byte first in each word) and how many, the first data word,
  // the error digit, the acceptance flag and a copy of a module-list frame.
  std::array<uint16_t, kReplyWords> ReplyWordBuffer{};
  int ReplyWordCount = 0;
  uint16_t ReplyDataWord = 0;
  char ReplyStatusChar = 0;
  bool ReplyAcceptFlag = false;
  std::vector<uint8_t> ModuleListFrame;
  // The index in MonitorRefs of the next reference to request.
  int MonitorCursor = 0;
  // A monitoring decode error was shown since the last transfer start.
  bool MonitorErrorShown = false;

  // count words from the element named by ref, in requests of at most 64
  // words. The words of a piece that is not sent or not answered stay 0 and
  // make the result false; a bad reference sends nothing.
  bool ReadRegisters(const AnsiString& ref, uint16_t* words, bool hourglass, bool progress, int count);
  bool ReadRegisters(const AnsiString& ref, uint16_t* words, int count) override;
  void ResetMonitorPosition() override { MonitorCursor = 0; }
  // The next monitoring request as job 10; false when none could be sent.
  bool SendMonitorRequest();
  // After a round over the whole list the views repaint ("Update View" in
  // the trace); then the next monitoring request goes out.
  void RefreshMonitoring();
  // Decodes the reply to the "15" request in SendBuf into a table of cells
  // (relative to base unless absolute; raw: register bytes as they come).
  bool ParseMonitorReply(bool absolute, uint16_t* table, size_t cells, bool report, bool raw, uint16_t base);
  // Job steps: monitoring (10), plain replies (11), the register file (12,
  // 13) and the dial-back number (14-16).
  int OnMonitorReply();
  int OnPlainReply();
  int OnRegFileReadBlock();
  int OnRegFileWriteBlock();
  int OnDialBackRead();
  int OnDialBackWritten();
  int OnDialBackDone();
  // --- link side: system backup and restore ---
  // The backup being restored holds D3072-D4095 (the backup file reader says).
  bool SysBackupHasHighD = false;
  // Runs the system backup / restore chain from a state: 19 the program
  // download, 20-31 the data areas (even read into SysBackupTable, odd write
  // from it); stages whose area the backup window leaves out are passed
  // over; the chain ends with the job byte 10.
  void ReadSysToFile(uint8_t state);
  // The backup (from state 20) and the restore (transfer mode 6, from 19),
  // once a reply still out has come in; false with no medium open.
  bool StartReadSysToFile();
  bool StartReadSysBeforeRestore();
  // The main form ends the chain short of its end (cancelled or failed); a
  // link that stays open is idle again (LinkResult 0).
  void EndSysFile();
  // The error digit of the chain's block the controller refused: the chain
  // stands on it with no request out until the main form ends it; 0 while
  // it runs.
  uint8_t SysChainRefusal() const;
  // The chain's steps by job 20-31.
  int OnSysBitsRead();
  int OnSysBitsWritten();
  int OnSysSpecialBitsRead();
  int OnSysSpecialBitsWritten();
  int OnSysRegsRead();
  int OnSysRegsWritten();
  int OnSysSpecialRegsRead();
  int OnSysSpecialRegsWritten();
  int OnSysTCRead();
  int OnSysTCWritten();
  int OnSysFileRegsRead();
  int OnSysFileRegsWritten();

  // --- link side: comparisons with the controller ---
  // The last program comparison, and the lines of the last register comparison.
  plc_compare::CompareResult CompareResult;
  std::vector<AnsiString> RegCompareLines;
  // length bytes of program memory from start into buffer (64 KB, by image
  // address), in blocks; false when a block went unanswered or was refused,
  // or the user cancelled.
  bool ReadPLCMemory(uint16_t cpuType, uint16_t start, uint8_t* buffer, uint32_t length);
  // Compares the project with the controller's program in buffer (as read);
  // shows the summary and report, or information 1061 when they agree.
  void CompareLadderWithPLC(uint16_t cpuType, const uint8_t* buffer, uint32_t length, uint16_t start);
  // Compares the controller's registers with those SysBackupTable holds from
  // a register backup file, for the areas the backup window has enabled;
  // false when the user cancelled or a read failed (no result then).
  bool CompareRegistersWithPLC();
  // The network lines of one part's records (section names from the model).
  std::vector<AnsiString> NetDiffLines(const plc_compare::CompareOutcome& outcome, bool sub) const;

  // "22" with block 0 and its words as job 13, once a reply still out has come in.
  bool StartWriteRegFile();
  // EndRegFile and EndRegFileWrite: as EndSysFile, for the register file.
  void EndRegFileWrite();
  // The register-file job started last reached its own end: all 156 blocks,
  // or the 108 R blocks a CPU below 0x300 takes. A job the controller
  // refused, or one ended early, has not.
  bool RegFileFinished() const { return regFileFinished_; }
  // The error digit of the register-file block the controller refused, on
  // which the job stands until it is ended; 0 while it runs.
  uint8_t RegFileRefusal() const;
  // "2A" with wait, then R4140-R4145 read as job 14; jobs 15 and 16 write the
  // packed number and end with the job byte 17.
  // The controller keeps its dial-back number packed in these registers.
  static constexpr const char* kDialBackRef = "R4140";
  static constexpr int kDialBackWords = 6;
  bool ReadDialBackNumber(uint8_t station, const AnsiString& number);
  // Writes the dial-back registers: the number packed by the dial-back job
  // (set), or zeros.
  bool WriteDialBackNumber(bool set);

 private:
  void InstallRegisterSteps();
  void InstallSysBackupSteps();
  // System backup helpers: the stage's next request from BlockIndex, the
  // same request again, the end of a stage and of the chain.
  void SendSysRequest();
  void SendSysBody(const AnsiString& body);
  void NextSysStage();
  void EndSysChain();
  void SendSysWrite();
  // The older bit writes one bit at a time: the next request from BlockIndex.
  void SendSysOldBitWrite(int end, bool pairs);
  // An older "06" reply: every name's words into table[element - base].
  // A bit-area reply of the backup read into the table, by the CPU family's form; false: ask again.
  bool TakeSysBitsReply(bool newer);
  bool TakeSysNamesReply(uint16_t* table, size_t cells, uint16_t base);
  // The body last sent, where the index goes after its reply, and an older
  // bit write's second request (value after enable state) still to come.
  AnsiString sysBody_;
  int sysNextIndex_ = 0;
  bool sysValuePending_ = false;
  bool SendBody(uint8_t job, const AnsiString& body) { return SendFrame(job, body.data(), int(body.size())); }
  // Block 0 read or written, once a reply still out has come in.
  bool StartRegFile(bool write);
  bool SendRegFileBlock(bool write);
  void ShowRegFileLabel(int block);
  void FinishRegFile();
  bool regFileFinished_ = false;
  // A backup's, restore's or register file's chain holds the link: its steps
  // take every reply, so neither the idle poll nor monitoring may send beside it.
  bool ChainHoldsLink() const;
  // The code of the transfer or chain that holds the link runs (a step, a
  // starter, the repair after a checksum refusal): its own requests may go
  // out. Not while one of its boxes stands: another window's timer may run then.
  struct OwnRequests {
    explicit OwnRequests(TTvPLC& link) : plc(link) { ++plc.ownRequests_; }
    ~OwnRequests() { --plc.ownRequests_; }
    OwnRequests(const OwnRequests&) = delete;
    OwnRequests& operator=(const OwnRequests&) = delete;
    TTvPLC& plc;
  };
  int ownRequests_ = 0;
  // A request that is not the holding transfer's own, while one holds the link.
  bool CutsIntoTransfer() const { return TransferHoldsLink() && (ownRequests_ == 0 || ModalPause); }
  // After the main form ended a chain early: idle again on a link still open,
  // a block still out neither sent again nor waited for.
  void IdleAfterChain();
  void MonitorRoundEnd();
  void DecodeOldMonitorReply();
  bool ReportMonitorError(const AnsiString& text, bool report);
  int plainResends_ = 0;
  bool refreshingMonitor_ = false;  // a verification before the next monitoring request waits
  // The verification monitoring owes (VerifyProgramWithPLC at address): it
  // stays due until a read of it was answered; a refusal with digit 1 is
  // told once while it stays due.
  bool VerifyWhileMonitoring(uint16_t address);
  bool verifyRefusalTold_ = false;

 public:
  // --- link side: the simulator library as the controller ---
  static constexpr int kMaxBreakPoints = 20;
  // Loads libSimvane.so from folder, binds it and copies the program in (no
  // start); "Dll not found" and false when the file is missing or lacks an export.
  bool LoadSimulator(const AnsiString& folder);
  // The library's version number; 0 when it cannot be loaded.
  static int32_t GetSimulatorVersion(const AnsiString& folder);
  bool SimuLoaded() const { return sim_ != nullptr; }
  // The library's record of shared memory (null before loading).
  TSimInterface* SimInterface() const { return sim_; }
  void ResetSimuBreak();
  void SimuLoadProgram(bool start, bool onlyWhenNotPaused);
  void SimuSolve(int mode);
  // The register image into "PlcRegStatus.bin" (the simulator's save); nothing without a library.
  void SimuSaveImage();
  void SimuTick();
  void SimuRunScans(int startCount);
  void SimuTimerPause();
  void SimuContinue();
  void SimuClearStop();
  void SimuStop();
  void SimuCopyResults();
  void SimuCountScan();
  void SimuShowScanCount();
  void SimuShowNetStatus();
  // The drawing cell of the instruction at a program address in a network
  // (its code, code bytes and start address): the first instruction at or
  // after the address, found in the engine's cell table of the decoded code.
  // False for a code the engine refuses, an address past the last
  // instruction, or an instruction that no cell shows.
  bool FindCellOfAddress(const uint8_t* code, int length, uint16_t address, uint16_t netStart, int& row,
                         int& col) const;
  bool IsSimuFunctionSupported(uint8_t code) const;
  // Breakpoint lists: every breakpoint set (Disabled*, enabled or not) and the
  // enabled ones, which the simulator's break block holds.
  bool CanAddBreakPoint() const;
  void AddBreakPoint(uint16_t address);
  void AddDisabledBreakPoint(uint16_t address);
  void DeleteBreakPoint(int index);
  void DeleteDisabledBreakPoint(int index);
  bool FindBreakPoint(uint16_t address, int length, int& index) const;
  bool FindDisabledBreakPoint(uint16_t address, int length, int& index) const;
  void ClearBreakPoints();
  bool HasDisabledBreakPoints() const;
  bool GetDisabledBreakPoints(uint16_t* addresses, int& count) const;
  bool IsBreakHitIn(uint16_t address, int length) const;
  bool IsStepStopIn(uint16_t address, int length) const;
  void SetBreakCondition(uint8_t condition, uint8_t kind, uint32_t width, uint32_t value, uint16_t element);
  AnsiString ShowBreakCondition(uint16_t address);
  // The network holding a program address: its unit and its index from 0.
  TTvSection* FindMainNetByAddress(uint16_t address, int& index) const;
  TTvSection* FindSubNetByAddress(uint16_t address, int& index) const;
  // Answers a pending slave request.
  void SlaveSendReply();
  bool SimPaused = false, SimStopped = false, SimColdStart = false;
  uint16_t SimBreakState = 0, SimBreakAddress = 0;
  bool SimCellFound = false;
  int SimCellRow = 0, SimCellCol = 0;
  bool SimScanMode = false;
  int SimScanTarget = 0, SimScanCount = 0;
  uint16_t BreakList[kMaxBreakPoints] = {};
  int BreakListCount = 0;

 private:
  void SimuCopyProgram();
  void SimuShowBreak(uint16_t state, uint16_t address);
  bool SimuBitControl(const uint8_t* frame, int length);
  bool SimuReadMemory(const uint8_t* frame, int length);
  bool SimuReadRegisters(const uint8_t* frame, int length);
  bool SimuWriteRegisters(const uint8_t* frame, int length);
  bool SimuRunEditBlock(const uint8_t* frame, int length);
  uint8_t* SimImage() const;
  TSimInterface* sim_ = nullptr;
};

// Puts the general registers of SysBackupTable (R0-R3839, R5000-R8071,
// D0-D3071, D3072-D4095) into the other model family's order by exchanging
// the bytes of each: the older family's block reads give these words the other
// way round from the newer family's reads. The special registers, timers and
// counters, which both families' replies give as values, and the file
// registers stay as they are.
void SwapRegImageBytes(TTvPLC& plc);

// The one central PLC object of the program.
extern TTvPLC* const PLC;
