#pragma once
// A job's settings file: sections Setting and Flag, twelve keys, handled one at a time
// in table order so the window can put each value into its control at once; and the
// job's options in section Velbrask, which only this program reads.
#include "JobEnvironment.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

class JobSettings;

// A settings file could not be written: "%s に書き込めません" with the path as given.
class EIniFileException : public std::runtime_error {
  public:
    explicit EIniFileException(const std::string& path);

  protected:
    struct WithMessage {};
    EIniFileException(WithMessage, const std::string& message);
};

struct SettingKeyInfo;

// No settings file is larger than this; a larger one is refused before it is read, so
// that a wrong file chosen by mistake costs neither the time nor the memory to read it.
constexpr std::uint64_t SettingsFileSizeLimit = std::uint64_t(64) << 20;

// True when `path` names a regular file larger than SettingsFileSizeLimit.
bool IsOverSizeLimit(const std::string& path);

// A settings file over the size limit: "%s は 64 MiB を超えるため、設定ファイルとして扱えません".
class ESettingsFileTooLarge : public EIniFileException {
  public:
    explicit ESettingsFileTooLarge(const std::string& path);
};

// A value that a settings file cannot hold, refused before the file is touched. The
// message names the key and the reason:
//   "[Setting] Para の値が 2047 バイトを超えるため保存できません"
//   "[Setting] Para の値に改行が含まれるため保存できません"
class ESettingValueException : public EIniFileException {
  public:
    enum Reason { TooLong, LineBreak };
    ESettingValueException(const SettingKeyInfo& key, Reason reason);
    Reason Why;
};

// The job's environment holds what a settings file cannot keep (a name or value that the
// window's dialog would have refused): "[Environment] A B: 名前に空白は使えません のため保存
// できません". Thrown before the file is touched.
class EEnvironmentValueException : public EIniFileException {
  public:
    explicit EEnvironmentValueException(const std::string& message);
};

// The profile reader's integer rules: blanks, sign, "$" "x" "X" "0x" "0X" hexadecimal as
// a 32-bit pattern (a sign before it ignored), decimal within 32 bits; nothing after.
std::optional<std::int32_t> ParseProfileInteger(const std::string& text);

enum class SettingKey {
    ExeFile,
    Para,
    ParaFile,
    InputFile,
    OutputFile,
    Folder, // Setting: texts
    OutMode,
    InMode, // Flag: integers
    FullPathExeFile,
    FullPathParaFile,
    FullPathInputFile,
    FullPathOutputFile // Flag: flags
};

struct SettingKeyInfo {
    SettingKey Key;
    const char* Section;
    const char* Name;
    enum Kind { Text, Integer, Flag } ValueKind;
};

// The twelve keys in the order both operations handle them.
extern const SettingKeyInfo SettingsTable[12];

// The options of a job kept in section [Velbrask], each as 0 or 1 (read as the flags
// are): Color ("カラー出力", key Color). Off when missing. An option that is off is written
// only over a key the file already has, so that a file whose options were never turned
// on stays as it was; every other key and line of the section is kept.
enum class JobOption { Color };

struct JobOptionInfo {
    JobOption Option;
    const char* Section;
    const char* Name;
};

extern const JobOptionInfo JobOptionsTable[1];

// The window (or anything else holding a job) as LoadSettings and SaveSettings see it.
class SettingsControls {
  public:
    virtual ~SettingsControls() = default;
    // The options: a holder that keeps none answers nothing, and Save then leaves the
    // file's key as it is.
    virtual std::optional<bool> GetOption(JobOption) { return std::nullopt; }
    virtual void SetOption(JobOption, bool) {}
    // The job's environment and time limit ([Environment], and Unset and TimeLimit of
    // [Velbrask]): a holder that keeps none answers nothing, and Save then leaves them as
    // the file has them. `skipped` names each line of the file that could not be used.
    virtual std::optional<JobEnvironment> GetEnvironment() { return std::nullopt; }
    virtual void SetEnvironment(const JobEnvironment&, const std::vector<std::string>& skipped) {
        static_cast<void>(skipped);
    }
    virtual std::string GetText(SettingKey key) = 0;
    virtual void SetText(SettingKey key, const std::string& value) = 0;
    virtual int GetInteger(SettingKey key) = 0;
    virtual void SetInteger(SettingKey key, std::int32_t value) = 0;
    virtual bool GetFlag(SettingKey key) = 0;
    virtual void SetFlag(SettingKey key, bool value) = 0;
    virtual void SetCaption(const std::string& caption) = 0;
};

// Reads the twelve keys from one read of the file and hands them to `controls` in
// order, then the options, then the environment; missing or rejected values give empty
// texts, 0 and false. A text longer
// than the read limit comes back cut (see WithinReadLimit). Caption "Velbrask - " + path. A file
// over the size limit throws ESettingsFileTooLarge, and nothing changes. Before the file is read,
// what a Save killed part-way left is settled (see CompleteInterruptedReplacements); when that
// completed an interrupted Save, the result is a notice for the status bar (InterruptedSaveNotice),
// else it is empty.
std::string LoadSettings(const std::string& path, SettingsControls& controls);

// Takes the twelve values from `controls` in order, then the options, and stores them
// with one replacement of the file. A text that could not be read back as it is (longer than the
// read limit, or holding a line break) throws ESettingValueException for the first such key; a file
// that cannot be written throws EIniFileException, one over the size limit
// ESettingsFileTooLarge. Either way the file stays as it was
// and the caption unchanged; on success it becomes "Velbrask - " + path.
// An interrupted Save is settled first, as by LoadSettings, with the same result.
std::string SaveSettings(const std::string& path, SettingsControls& controls);

// What SaveSettings writes into a new, empty file, for a caller that writes the file itself
// (a file of its own, made new, which needs no replacement). Throws ESettingValueException
// as SaveSettings does.
std::string NewSettingsFileText(SettingsControls& controls);

// "前回中断された保存を完了しました: " + path.
std::string InterruptedSaveNotice(const std::string& path);

// SettingsControls over a JobSettings value (for velbrask-run and tests).
class JobSettingsControls : public SettingsControls {
  public:
    explicit JobSettingsControls(JobSettings& job) : job_(job) {}
    std::string GetText(SettingKey key) override;
    void SetText(SettingKey key, const std::string& value) override;
    int GetInteger(SettingKey key) override;
    void SetInteger(SettingKey key, std::int32_t value) override;
    bool GetFlag(SettingKey key) override;
    void SetFlag(SettingKey key, bool value) override;
    void SetCaption(const std::string& caption) override { Caption = caption; }
    std::optional<bool> GetOption(JobOption option) override;
    void SetOption(JobOption option, bool value) override;
    std::optional<JobEnvironment> GetEnvironment() override;
    void SetEnvironment(const JobEnvironment& environment,
                        const std::vector<std::string>& skipped) override;
    std::string Caption;
    // The lines of the file last loaded that could not be used.
    std::vector<std::string> Skipped;

  private:
    JobSettings& job_;
};
