#pragma once
// Both output streams of a job as one sequence of lines, in the order they arrived, each
// with its stream and the time its first byte arrived: the lines are read by offset from
// the two captures, in the order the arrival record gives, and nothing is copied whole.
// It follows a running job (IndexOn takes in what arrived) and works at any size: the
// index keeps one checkpoint per kStretchBytes read, and the lines between two
// checkpoints are found again by reading that stretch.
//
// A line ends at LF or CR LF (the CR left out). A lone CR does not end it: the line's
// bytes keep it, and a view decodes them as a terminal does (what follows a CR overwrites
// the line), so that a progress line shows its final state.
//
// A line takes its place when it ends: a line of one stream that is interrupted by the
// other stream's output comes after the other stream's lines that ended first, with the
// time of its own first byte (its time may then be earlier than the line above it). A
// line longer than kMaxPieceBytes is given in pieces (as the output boxes lay it out),
// each taking its place as it is complete. Bytes of both streams that arrived together
// (in one stretch of the record, see ArrivalRecord) come standard output first. While the
// job runs, each stream's line that has not ended yet is not in the sequence but is
// offered by Unfinished(); once the record is finished, those lines end the sequence, in
// the order their first bytes arrived.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ArrivalRecord.h"

class OutputCapture;

class TimeOrderedLines {
  public:
    static constexpr std::size_t kMaxPieceBytes = 1024;
    // Bytes read between two checkpoints of the index.
    static constexpr std::size_t kStretchBytes = 64u << 10;

    struct Line {
        int Stream = 0;                // 0 standard output, 1 standard error
        std::uint64_t Offset = 0;      // its first byte in its stream's capture
        std::uint64_t Length = 0;      // its bytes, its line break left out
        std::int64_t Microseconds = 0; // when its first byte arrived, from the job's start
        bool StartsLine = true;        // false: a later piece of a long line
        bool EndsLine = true;          // false: its line goes on in a later piece
    };

    TimeOrderedLines(std::shared_ptr<const OutputCapture> output,
                     std::shared_ptr<const OutputCapture> error,
                     std::shared_ptr<const ArrivalRecord> arrivals);
    ~TimeOrderedLines();
    TimeOrderedLines(const TimeOrderedLines&) = delete;
    TimeOrderedLines& operator=(const TimeOrderedLines&) = delete;

    // Takes in about `budget` bytes of what has arrived. True when lines were added or the
    // index started over (the record thinned itself out: Restarts() grew, every number
    // may now mean another line).
    bool IndexOn(std::size_t budget);
    void IndexAll();
    // Every byte of a finished record is indexed.
    bool Complete() const;
    std::uint64_t Restarts() const { return restarts_; }

    // The lines found so far.
    std::size_t Count() const;
    // Line `number` (below Count()).
    Line At(std::size_t number) const;
    // Each stream's line that has not ended yet at the end of what is indexed (none, one
    // or two), in the order their first bytes arrived; empty once the record is finished.
    std::vector<Line> Unfinished() const;

    // The line's bytes.
    std::string Text(const Line& line) const;
    // When its first byte arrived, by the wall clock.
    std::chrono::system_clock::time_point ClockTime(const Line& line) const;

  private:
    struct Scan;
    struct Reader;
    bool Step(Scan& scan, Line& line) const;
    void Restart();

    std::shared_ptr<const ArrivalRecord> arrivals_;
    std::unique_ptr<Reader> reader_;
    std::unique_ptr<Scan> frontier_;
    std::vector<Scan> checkpoints_;        // the state before the first line of each stretch
    mutable std::unique_ptr<Scan> cursor_; // where the last At() stopped
    std::uint64_t generation_ = 0;
    std::uint64_t restarts_ = 0;
};
