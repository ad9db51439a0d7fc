#pragma once
// The element members the command facade and the universal commands call on
// kinds whose members the element contract does not carry yet: text list and
// combo box (beyond the list members), time-and-tune pad,
// scratch window, phase strip, drum matrix, equalizer (its own members, which
// the equalizer element carries alone), turntable, sample
// pool, track window, wave graph, context menu and the universal file
// dialog. A kind that answers them derives from PendingElementMembers (which
// carries these); every member defaults to "not answered", so the facade
// member gives its caller's default for every other element.
#include <cstdint>
#include <optional>
#include <string>

#include "skin/elements/EqualizerMembers.h"
#include "skin/elements/ListMembers.h"
#include "skin/elements/TextEditMembers.h"
#include "skin/elements/Variant.h"

class MCSourceMaster;
class MCInterface;

// The universal file-dialog control (QB_UniDialog on the dialog element's
// form). A member answers Missing when the control cannot answer it.
class UniDialogControl {
public:
    virtual ~UniDialogControl() = default;
    virtual skin::Variant GetCurrentSelection(const skin::Variant& id) { (void)id; return {}; }
    virtual skin::Variant GetFileNameCount() { return {}; }
    virtual skin::Variant GetFileName(const skin::Variant& index) { (void)index; return {}; }
    virtual skin::Variant GetSelectedFileName() { return {}; }
    virtual void EndDialog(const std::string& how) { (void)how; }
    virtual void StartDialog() {}
    virtual void SetDefPathAndFile(const skin::Variant& path) { (void)path; }
    virtual void SetCheck(const skin::Variant& id, bool checked) { (void)id, (void)checked; }
    virtual skin::Variant GetText(const skin::Variant& id) { (void)id; return {}; }
    virtual void SetText(const skin::Variant& id, const skin::Variant& text) { (void)id, (void)text; }
    virtual void SetInitialDirectory(const skin::Variant& path) { (void)path; }
    // Nothing when the control cannot be asked.
    virtual std::optional<bool> GetCheck(const skin::Variant& id) { (void)id; return std::nullopt; }
};

class PendingFacadeMembers : public ListMembers, public TextEditMembers, public EqualizerMembers {
public:
    virtual ~PendingFacadeMembers() = default;


    // --- time-and-tune pad (knobs from 1)
    virtual void SetTTValues(double x, double y, int32_t knob) { (void)x, (void)y, (void)knob; }
    virtual void SetTTValuesByPromille(int32_t x, int32_t y, int32_t knob) { (void)x, (void)y, (void)knob; }
    virtual void SetTTValuesByPercent(int32_t x, int32_t y, int32_t knob) { (void)x, (void)y, (void)knob; }
    virtual void GetTTValues(double& x, double& y, int32_t knob) { (void)x, (void)y, (void)knob; }
    virtual void GetTTValuesByPromille(int32_t& x, int32_t& y, int32_t knob) { (void)x, (void)y, (void)knob; }
    virtual void GetTTValuesByPercent(int32_t& x, int32_t& y, int32_t knob) { (void)x, (void)y, (void)knob; }

    // --- scratch window
    virtual void InitScratch(const std::string& waveFile, const std::string& saveFile, const std::string& flowFile,
                             const std::string& tempFile, int32_t cursorPosition, int32_t flowFactor) {
        (void)waveFile, (void)saveFile, (void)flowFile, (void)tempFile, (void)cursorPosition, (void)flowFactor;
    }
    virtual void PaintFadenFlow() {}
    virtual bool LiveScratchStart(int32_t left, int32_t right, int32_t top, int32_t bottom) {
        (void)left, (void)right, (void)top, (void)bottom;
        return false;
    }
    virtual bool LiveScratchStop() { return false; }
    virtual int32_t SetTempFile(const std::string& path) { (void)path; return 0; }
    virtual int32_t SetFadenPosition(int32_t position) { (void)position; return 0; }
    virtual int32_t SetSaveFile(const std::string& path) { (void)path; return 0; }
    // The scratch window's one-argument form.
    virtual int32_t LoadSample(const std::string& path) { (void)path; return 0; }
    virtual int32_t SetWaveFile(const std::string& path) { (void)path; return 0; }
    virtual int32_t SetFlowFaktor(int32_t factor) { (void)factor; return 0; }
    virtual int32_t SetFlowFile(const std::string& path) { (void)path; return 0; }
    virtual int32_t DoLiveScratchControl() { return 0; }
    virtual int32_t SaveScratchFile(const std::string& path) { (void)path; return 0; }
    virtual int32_t SetScratchVolume(int32_t volume) { (void)volume; return 0; }
    virtual int32_t Scratch_StartRecord(std::string path) { (void)path; return 0; }
    virtual int32_t Scratch_StopRecord() { return 0; }
    virtual int32_t GetFadenPosition() { return 0; }

    // --- wave graph: the form that takes the source master by reference
    virtual void LoadSample(const std::string& path, MCSourceMaster*& sourcemaster) { (void)path, (void)sourcemaster; }

    // --- phase strip
    virtual void SetFramesPerSecond(double fps) { (void)fps; }
    virtual void ResetAnimation(const std::string& state) { (void)state; }
    virtual void ResetAnimationLoud(const std::string& state) { (void)state; }
    virtual int32_t GetPhases() { return 0; }
    virtual void SetPhase(int32_t phase) { (void)phase; }

    // --- drum matrix
    virtual int32_t SetMatrixElement(int32_t x, int32_t y, int32_t status) { (void)x, (void)y, (void)status; return 0; }
    virtual int32_t GetMatrixElement(int32_t x, int32_t y) { (void)x, (void)y; return 0; }

    // --- turntable (StartPlaying and StopPlaying are the engine's pending members)
    virtual void SetSpeed(int32_t speed) { (void)speed; }
    virtual std::optional<bool> Playing() { return std::nullopt; }

    // --- context menu entries (0 to 10)
    virtual std::string GetKontextText(int32_t entry) { (void)entry; return {}; }
    virtual void SetKontextText(int32_t entry, const std::string& text) { (void)entry, (void)text; }

    // --- a member no kind of this system answers; kept so the call has its target
    virtual void FadeButtonOut(const std::optional<std::string>& text) { (void)text; }

    // --- universal file dialog
    virtual void ShowUniDialogSave() {}
    virtual skin::Variant GetDialogHwnd() { return {}; }
    virtual void KillDialogByCancel() {}
    virtual void KillDialogByOK() {}
    virtual void DialogSelectAll() {}
    virtual void ResetAddstrings() {}
    virtual void AddAddString(const skin::Variant& id, const skin::Variant& text) { (void)id, (void)text; }
    virtual void AddControlHeight(const skin::Variant& id, const skin::Variant& height) { (void)id, (void)height; }
    virtual void AddCurrentSelection(const skin::Variant& id, const skin::Variant& selection) {
        (void)id, (void)selection;
    }
    // Missing when the element does not answer (an unknown word answers Empty).
    virtual skin::Variant UniversalBefehlAusführenMod(const std::string& word, const std::string& p1,
                                                       const std::string& p2, const std::string& p3,
                                                       const std::string& p4) {
        (void)word, (void)p1, (void)p2, (void)p3, (void)p4;
        return {};
    }
    // The dialog form's file-dialog control; nullptr when there is none.
    virtual UniDialogControl* dialog() { return nullptr; }
};

// The members the engine calls on list, animation, matrix and turntable kinds
// that the element contract does not carry yet. A kind that has them derives
// from this as well; the engine reaches them through the free functions below,
// which give the caller's default for every other element.
class PendingElementMembers : public PendingFacadeMembers, public ComboListLink {
public:
    virtual ~PendingElementMembers() = default;
    virtual void SetInterface(MCInterface* interfaceobject) { (void)interfaceobject; }
    virtual void OrganiseAnimation() {}
    virtual void DoMatrixControl(int32_t x, int32_t y) { (void)x, (void)y; }
    virtual bool DoAnimationOnControl() { return false; }
    virtual bool DoAnimationOffControl() { return false; }
    virtual void animationOnActive(bool v) { (void)v; }
    virtual void animationOffActive(bool v) { (void)v; }
    virtual bool DoPlayControl() { return false; }
    virtual void StartPlaying(double speed) { (void)speed; }
    virtual void StopPlaying() {}
};
