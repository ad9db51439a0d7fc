// Sample resolution: a sample of the catalogue handed to the engine either by
// its own wave file (the file form, block type -1) or as a stretch of a
// sound-library block file with the block type that names the file's folder
// (the block form). Members that hand the engine sounds live here.
#include "engine/ArchiveShown.h"
#include "engine/ProxyCall.h"
#include "engine/qb_AudioProxy.h"
#include "foundation/FoundationContext.h"

using proxycall::Ansi;
using proxycall::call0;
namespace ae = plat::audioengine;

namespace {

// Sample numbers of the sound library's two main blocks, both bounds included.
constexpr int32_t kBlockAFirst = 21500, kBlockALast = 36692;
// The two ranges meet without gap or overlap: 36692 is still block A and 36693 is already block B.
// If one bound moves, its neighbour must move with it.
constexpr int32_t kBlockBFirst = 36693, kBlockBLast = 37674;

// Engine block type of a catalogue block number; 0 when the block has none.
int32_t blockTypeOf(int32_t block) {
  // Types 1 and 2 are missing here because resolveLibrary gives them by sample number. Block 7
  // yields 4, while block 2 has no case and yields 0.
  switch (block) {
    case 1:
      return 3;
    case 7:
      return 4;
    case 8:
      return 5;
    case 3:
      return 6;
    case 4:
      return 7;
    case 5:
      return 8;
    default:
      return 0;
  }
}

}  // namespace

// blockIndex is the number that a resolved blockType refers to later, so the folders given here
// must follow the numbering used in resolveLibrary.
int32_t qb_AudioProxy::R_SetPathForBlockType(const std::string& path, int32_t blockIndex) {
  // The one member without the ready guard: the folders are given before the engine starts.
  Ansi p(path);
  return call0(true, [&] { ae::SetPathForBlockType(p.p(), blockIndex); });
}

// Fills the block type, path and file in out, but leaves the second range in the members
// qsbOffsetRight and qsbLengthRight. Callers must therefore use those two before anything else is
// resolved.
void qb_AudioProxy::resolveLibrary(const CatalogueSample& record, int32_t catalogueItem, bool matrixDefault,
                                   bool fallBackToBlockA, Resolution& out) {
  const int32_t n = record.number;
  // The sample number takes precedence over the record's block field. Number 30000 gives type 1
  // whatever its block says, and 37000 gives type 2; 37675 lies past both ranges and is decided by
  // the block.
  if (n >= kBlockAFirst && n <= kBlockALast) {
    out.libraryPath = app_.BlockAPath;
    out.blockType = 1;
  } else if (n >= kBlockBFirst && n <= kBlockBLast) {
    out.libraryPath = app_.BlockBPath;
    out.blockType = 2;
  } else {
    out.blockType = blockTypeOf(record.block);
    out.libraryPath = out.blockType != 0 ? neighbours().libraryPathForBlock(record.block) : std::string();
    // -2 marks a matrix default sound whose block has no type. With number 500 and block 2, for
    // example, the type is -2 here, but stays 0 for the other callers.
    if (out.blockType == 0 && matrixDefault) out.blockType = -2;
  }
  // Only the path is replaced; the block type found above stays as it is.
  if (fallBackToBlockA && out.libraryPath.empty()) out.libraryPath = app_.BlockAPath;
  // The second range: the stretch of the following record continues a looping sample.
  if (record.loopFlag == 1) {
    // The continuation is found by item number, so it relies on catalogue order: looping item 120
    // takes the start and length of item 121.
    CatalogueSample next;
    if (neighbours().catalogueRecord(catalogueItem + 1, next)) {
      qsbOffsetRight = next.start;
      qsbLengthRight = next.lengthInBlock;
    }
  } else {
    // Cleared because these members outlive the call; otherwise the range of an earlier looping
    // sample would be sent with this one.
    qsbOffsetRight = 0;
    qsbLengthRight = 0;
  }
  // This file goes to the engine beside the block type. The chord call carries no block type, so
  // R_ChordSetSound passes libraryPath instead.
  out.blockFile = foundation_.toolBox2.FindFile(out.libraryPath);
}

// Looks up the item by name, then its record. On false, out may be partly filled and must not be
// used.
bool qb_AudioProxy::resolveByName(std::string_view sample, bool matrixDefault, Resolution& out) {
  int32_t item = 0;
  if (!neighbours().catalogueItem(sample, item) || !neighbours().catalogueRecord(item, out.record)) return false;
  // Kept in the record so that callers can write the file text back to the right catalogue item.
  out.record.item = item;
  // A record with a file of its own always takes the file form. The library fields and the second
  // range are then not set, so callers must test ownFile before reading them.
  out.ownFile = !out.record.file.empty();
  if (!out.ownFile) resolveLibrary(out.record, item, matrixDefault, false, out);
  return true;
}

int32_t qb_AudioProxy::R_SetMatrixDefaultSound(int32_t matrix, const std::string& sample) {
  Resolution r;
  // An unknown sample also returns 0, so the result doesn't tell the caller that nothing was set.
  if (!resolveByName(sample, true, r)) return 0;
  const CatalogueSample& rec = r.record;
  Ansi name(sample), file(r.ownFile ? rec.file : r.blockFile);
  call0(audioPI, [&] {
    if (r.ownFile)
      ae::SetMatrixDefaultSound(matrix, name.p(), file.p(), 1, 0, 0, 0, 0, rec.length, -1, 0);
    else
      ae::SetMatrixDefaultSound(matrix, name.p(), file.p(), 0, rec.start, rec.lengthInBlock, qsbOffsetRight,
                                qsbLengthRight, rec.length, r.blockType, 0);
  });
  // The text is read back from the buffer the engine was given, so this must follow the call and
  // is done only if the engine was ready. A block file is not written back, because it isn't the
  // record's own text.
  if (audioPI && r.ownFile) neighbours().setCatalogueFile(rec.item, file.back());
  return 0;
}

int32_t qb_AudioProxy::R_GrooveSetPadSound(int16_t padNo, std::string& sample) {
  Resolution r;
  if (!resolveByName(sample, false, r)) return 0;
  const CatalogueSample& rec = r.record;
  const int32_t length = plat::text::toInt32(rec.length);
  Ansi name(sample), file(r.ownFile ? rec.file : r.blockFile);
  // Leaving here keeps both the catalogue and the caller's sample name unchanged when no engine
  // call can be made.
  if (!audioPI) return 0;
  call0(audioPI, [&] {
    if (r.ownFile)
      ae::GrooveSetPadSound(padNo, name.p(), file.p(), 1, length, 0, 0, 0, 0, -1);
    else
      ae::GrooveSetPadSound(padNo, name.p(), file.p(), 0, length, rec.start, rec.lengthInBlock, qsbOffsetRight,
                            qsbLengthRight, r.blockType);
  });
  if (r.ownFile) neighbours().setCatalogueFile(rec.item, file.back());
  sample = name.back();
  return 0;
}

// which is 0 for hyper and 1 for bass; it selects the table row, the settings key and the engine
// function. The bar table and the stored setting are updated even if the sample is unknown or the
// engine isn't ready.
int32_t qb_AudioProxy::setSynthSound(int which, std::string& sample) {
  int32_t item = 0;
  // Catalogue items count from 1, so 0 can stand for an unknown sample in the table.
  if (!neighbours().catalogueItem(sample, item)) item = 0;
  auto& table = app_.GeneratorBarSamples[static_cast<std::size_t>(which)];
  // The table has entries 0 to 1000, and bars count from 1, which leaves entry 0 for the latest
  // sound. At bar 1500 only entry 0 is updated.
  if (app_.CurrentBar >= 0 && app_.CurrentBar <= 1000) table[static_cast<std::size_t>(app_.CurrentBar)] = item;
  table[0] = item;
  neighbours().SetPersistantValue(2, which == 0 ? "hgSamName" : "bgSamName", sample);

  Resolution r;
  if (!resolveByName(sample, false, r)) return 0;
  const CatalogueSample& rec = r.record;
  Ansi name(sample), file(r.ownFile ? rec.file : r.blockFile);
  if (!audioPI) return 0;
  // Both engine functions must keep the same signature, or this choice no longer compiles.
  auto setSound = which == 0 ? &ae::HyperSetSound : &ae::BassSetSound;
  call0(audioPI, [&] {
    if (r.ownFile)
      setSound(name.p(), file.p(), 1, 0, 0, 0, 0, -1, 0);
    else
      setSound(name.p(), file.p(), 0, rec.start, rec.lengthInBlock, qsbOffsetRight, qsbLengthRight, r.blockType, 0);
  });
  if (r.ownFile) neighbours().setCatalogueFile(rec.item, file.back());
  // Comes after the setting was stored, so the setting holds the name as the caller gave it, not
  // the text read back.
  sample = name.back();
  return 0;
}

int32_t qb_AudioProxy::R_HyperSetSound(std::string& sample) { return setSynthSound(0, sample); }

int32_t qb_AudioProxy::R_BassSetSound(std::string& sample) { return setSynthSound(1, sample); }

int32_t qb_AudioProxy::R_ChordSetSound(const std::string& sample) {
  Resolution r;
  if (!resolveByName(sample, false, r)) return 0;
  const CatalogueSample& rec = r.record;
  const int32_t length = plat::text::toInt32(rec.length);
  // The file form is sent directly and leaves chordSound alone, so a block sound remembered
  // earlier survives it.
  if (r.ownFile) {
    Ansi file(rec.file);
    call0(audioPI, [&] { ae::ChordSetSound(file.p(), 1, 0, 0, 0, 0, length); });
    if (audioPI) neighbours().setCatalogueFile(rec.item, file.back());
    return 0;
  }
  // A record that starts at 0 keeps the chord sound given before.
  if (rec.start != 0)
    chordSound = {r.libraryPath, rec.start, rec.lengthInBlock, qsbOffsetRight, qsbLengthRight, length};
  // Everything is sent from chordSound and not from r, so a record with start 0 sends the earlier
  // path, ranges and length again. chordSound is filled before the ready check and so keeps a
  // sound chosen while the engine wasn't ready.
  Ansi path(chordSound.path);
  if (!audioPI) return 0;
  call0(audioPI, [&] {
    ae::ChordSetSound(path.p(), 0, chordSound.start, chordSound.lengthInBlock, chordSound.start2, chordSound.length2,
                      chordSound.length);
  });
  chordSound.path = path.back();
  return 0;
}

int32_t qb_AudioProxy::R_CreateArchiveClip(int32_t sItem, int32_t sTyp, int32_t& barsInPool, float sOffset) {
  archive_shown::changed();
  CatalogueSample e;
  if (!neighbours().poolRowEntry(sItem, e)) return 0;
  // -1 asks for the bar count of the row itself, and the caller receives the number through the
  // reference, even if the switch below then sends nothing.
  if (barsInPool == -1) barsInPool = plat::text::toInt32(e.displayLength);
  const float x = e.rowX + sOffset;
  // The row counts groups from 1 and the engine call gets them from 0, so group 5 is sent as 4.
  const int32_t group = e.group - 1;
  Ansi name(e.displayName), file(e.file), second(e.secondFile);
  bool sent = false;
  switch (sTyp) {
    case 3: {
      // The loop flag and the record that follows come from the catalogue, by the entry's item.
      CatalogueSample catalogued;
      e.loopFlag = neighbours().catalogueRecord(e.item, catalogued) ? catalogued.loopFlag : 0;
      Resolution r;
      resolveLibrary(e, e.item, false, true, r);
      Ansi block(r.blockFile);
      // Remembers whether the engine was called, so that the row texts are taken from the buffers
      // only after a real call.
      sent = audioPI;
      call0(audioPI, [&] {
        ae::CreateArchiveClip(0, 0, name.p(), block.p(), x, e.length, barsInPool, group, e.start, e.lengthInBlock,
                              qsbOffsetRight, qsbLengthRight, r.blockType);
      });
      break;
    }
    case 4:
      sent = audioPI;
      call0(audioPI,
            [&] { ae::CreateArchiveClip(1, 0, name.p(), file.p(), x, e.length, barsInPool, group, 0, 0, 0, 0, -1); });
      break;
    case 5: {
      const int32_t shown = neighbours().actualGroupNum();
      // Only groups 25 to 32 yield a clip of this type. Groups 25 to 27 send -1 and 28 to 32 send
      // 1, in the place where type 3 passes the start. Length and bars are fixed at 8, so
      // barsInPool isn't used for the clip.
      if (shown < 25 || shown > 32) return 0;
      const int32_t m = shown >= 28 ? 1 : -1;
      sent = audioPI;
      call0(audioPI, [&] { ae::CreateArchiveClip(0, 1, name.p(), second.p(), x, 8.0, 8, group, m, 0, 0, 0, -1); });
      break;
    }
    case 6:
      sent = audioPI;
      call0(audioPI,
            [&] { ae::CreateArchiveClip(0, 0, name.p(), second.p(), x, e.length, barsInPool, group, 0, 0, 0, 0, -1); });
      break;
    default:
      return 0;
  }
  // Just the texts that were sent are read back; the others return as they were. Type 4 takes its
  // file from the buffer, types 5 and 6 their second file, and type 3 only the name, since its
  // block file is not a row text.
  if (sent)
    neighbours().setPoolRowTexts(sItem, name.back(), sTyp == 4 ? file.back() : e.file,
                                 sTyp == 5 || sTyp == 6 ? second.back() : e.secondFile);
  return 0;
}
