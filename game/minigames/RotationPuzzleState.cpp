/*
 * Saves and loads the rotation puzzle's pieces alongside the base mini-game state. Save packs each
 * piece into a fixed-size byte record and passes the whole array to SaveStateFile. Load reads the
 * array back through LoadStateFile, unpacks it record by record into a local list, and only then
 * replaces m_pieces.
 */
#include "game/minigames/RotationPuzzleState.h"

#include "game/minigames/StateFiles.h"

namespace TheGame::RotationPuzzle
{

bool State::Save(const std::wstring& folder)
{
    // The base file is written first and whatever its result; both results are combined only at
    // the end, so one failure never skips the other write.
    const bool baseSaved = MiniGameStateBase::Save(folder);
    std::vector<std::uint8_t> records;
    StateBlobWriter recordWriter(records);
    for (const PieceRecord& piece : m_pieces)
    {
        // Record layout is placed, three zero bytes, rotation, x, y, which the header gives as
        // kRecordSize bytes; Load reads the same fields in the same order, so the two must change
        // together.
        recordWriter.PutByte(piece.placed);
        for (int pad = 0; pad < 3; ++pad)
            recordWriter.PutByte(0);
        recordWriter.PutInt(piece.rotation);
        recordWriter.PutFloat(piece.x);
        recordWriter.PutFloat(piece.y);
    }
    const bool ownSaved =
        SaveStateFile(StateFilePath(folder, kFileName), [&records](StateBlobWriter& writer)
                      { writer.PutRecords(records, kRecordSize); });
    return baseSaved && ownSaved;
}

bool State::Load(const std::wstring& folder)
{
    const bool baseLoaded = MiniGameStateBase::Load(folder);
    std::vector<PieceRecord> pieces;
    const bool ownLoaded =
        LoadStateFile(StateFilePath(folder, kFileName),
                      [&pieces](StateBlobReader& reader)
                      {
                          std::vector<std::uint8_t> records;
                          // Bytes left over after the record array make the file count as damaged,
                          // just as a failed record read does.
                          if (!reader.GetRecords(records, kRecordSize) || !reader.AtEnd())
                              return false;
                          StateBlobReader recordReader(records);
                          while (!recordReader.AtEnd())
                          {
                              PieceRecord piece;
                              std::uint8_t pad = 0;
                              recordReader.GetByte(piece.placed);
                              for (int i = 0; i < 3; ++i)
                                  recordReader.GetByte(pad);
                              recordReader.GetInt(piece.rotation);
                              recordReader.GetFloat(piece.x);
                              recordReader.GetFloat(piece.y);
                              pieces.push_back(piece);
                          }
                          return true;
                      });
    // On any failure the list is emptied rather than left half-filled or holding pieces from an
    // earlier load.
    m_pieces = ownLoaded ? std::move(pieces) : std::vector<PieceRecord>{};
    return baseLoaded && ownLoaded;
}

} // namespace TheGame::RotationPuzzle
