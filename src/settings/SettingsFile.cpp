/*
 * Loads and saves a job's settings between an ini-style file and the holder's controls.
 * SettingsTable drives the fixed keys, JobOptionsTable drives the options, and the job environment
 * lines are handled as well. Loading reads the whole file once, looks up the keys of both tables
 * with one FindProfileValues call and fills the controls. Saving collects every value first and
 * refuses any that would not read back. It then checks the size, settles an interrupted save and
 * writes all entries, with the environment, through one WriteProfileStrings call. Both return the
 * notice of a settled interrupted save, or an empty string.
 */
#include "SettingsFile.h"

#include "EnvironmentSection.h"
#include "FileReplace.h"
#include "ProfileFile.h"
#include "Translate.h"

#include <iterator>
#include <string>
#include <vector>

EIniFileException::EIniFileException(const std::string& path)
    : std::runtime_error(Substitute(VT_("%1 に書き込めません"), {path})) {}

EIniFileException::EIniFileException(WithMessage, const std::string& message)
    : std::runtime_error(message) {}

bool IsOverSizeLimit(const std::string& path) {
    // When RegularFileSize gives no size, the file counts as within the limit.
    const std::optional<std::uint64_t> size = RegularFileSize(path);
    return size && *size > SettingsFileSizeLimit;
}

ESettingsFileTooLarge::ESettingsFileTooLarge(const std::string& path)
    : EIniFileException(
          WithMessage{},
          Substitute(VT_("%1 は 64 MiB を超えるため、設定ファイルとして扱えません"), {path})) {}

namespace {

std::string RefusalMessage(const SettingKeyInfo& key, ESettingValueException::Reason reason) {
    // The key is named as "[Section] Name", so section Setting and name Para give "[Setting]
    // Para".
    const std::string name = std::string("[") + key.Section + "] " + key.Name;
    if (reason == ESettingValueException::TooLong)
        return Substitute(VT_("%1 の値が %2 バイトを超えるため保存できません"),
                          {name, std::to_string(ProfileValueLimit)});
    return Substitute(VT_("%1 の値に改行が含まれるため保存できません"), {name});
}

} // namespace

EEnvironmentValueException::EEnvironmentValueException(const std::string& message)
    : EIniFileException(WithMessage{}, message) {}

ESettingValueException::ESettingValueException(const SettingKeyInfo& key, Reason reason)
    : EIniFileException(WithMessage{}, RefusalMessage(key, reason)), Why(reason) {}

// Order matters here. Value i in LoadSettings and entry i in KeyEntries both pair with entry i of
// this table, and the option values follow right after the last entry. Two entries share the name
// ExeFile but sit in different sections.
const SettingKeyInfo SettingsTable[12] = {
    {SettingKey::ExeFile, "Setting", "ExeFile", SettingKeyInfo::Text},
    {SettingKey::Para, "Setting", "Para", SettingKeyInfo::Text},
    {SettingKey::ParaFile, "Setting", "ParaFile", SettingKeyInfo::Text},
    {SettingKey::InputFile, "Setting", "InputFile", SettingKeyInfo::Text},
    {SettingKey::OutputFile, "Setting", "OutputFile", SettingKeyInfo::Text},
    {SettingKey::Folder, "Setting", "Folder", SettingKeyInfo::Text},
    {SettingKey::OutMode, "Flag", "OutMode", SettingKeyInfo::Integer},
    {SettingKey::InMode, "Flag", "InMode", SettingKeyInfo::Integer},
    {SettingKey::FullPathExeFile, "Flag", "ExeFile", SettingKeyInfo::Flag},
    {SettingKey::FullPathParaFile, "Flag", "ParaFile", SettingKeyInfo::Flag},
    {SettingKey::FullPathInputFile, "Flag", "InputFile", SettingKeyInfo::Flag},
    {SettingKey::FullPathOutputFile, "Flag", "OutputFile", SettingKeyInfo::Flag},
};

const JobOptionInfo JobOptionsTable[1] = {
    {JobOption::Color, "Velbrask", "Color"},
};

namespace {

std::string CaptionFor(const std::string& path) {
    return "Velbrask - " + path;
}

// Missing keys and rejected texts read as 0.
std::int32_t IntegerValue(const std::optional<std::string>& text) {
    return text ? ParseProfileInteger(*text).value_or(0) : 0;
}

std::string ValueToWrite(const SettingKeyInfo& entry, SettingsControls& controls) {
    switch (entry.ValueKind) {
    case SettingKeyInfo::Text:
        return controls.GetText(entry.Key);
    case SettingKeyInfo::Integer:
        return std::to_string(controls.GetInteger(entry.Key));
    case SettingKeyInfo::Flag:
        return controls.GetFlag(entry.Key) ? "1" : "0";
    }
    return {};
}

// A stored text must come back as it was saved: the reader trims nothing of it but
// blanks and cuts it at the read limit, and a line break would end its line.
void RefuseWhatCannotBeReadBack(const SettingKeyInfo& entry, const std::string& value) {
    // Line breaks are checked before length, so a value that is both too long and broken is
    // reported as a line break.
    if (!IsWritableValue(value))
        throw ESettingValueException(entry, ESettingValueException::LineBreak);
    if (value.size() > ProfileValueLimit)
        throw ESettingValueException(entry, ESettingValueException::TooLong);
}

} // namespace

std::string InterruptedSaveNotice(const std::string& path) {
    return Substitute(VT_("前回中断された保存を完了しました: %1"), {path});
}

namespace {

std::string SettleInterruptedSave(const std::string& path) {
    return CompleteInterruptedReplacements(path) ? InterruptedSaveNotice(path) : std::string();
}

} // namespace

std::string LoadSettings(const std::string& path, SettingsControls& controls) {
    // The size check comes first, so an oversized file is neither settled nor read.
    if (IsOverSizeLimit(path))
        throw ESettingsFileTooLarge(path);
    // The interrupted save is settled before the read, so the values come from the file as it
    // stands after that step.
    const std::string notice = SettleInterruptedSave(path);
    std::vector<ProfileKey> keys;
    for (const SettingKeyInfo& entry : SettingsTable)
        keys.push_back({entry.Section, entry.Name});
    for (const JobOptionInfo& option : JobOptionsTable)
        keys.push_back({option.Section, option.Name});
    // One read serves the keys and the environment's lines.
    const std::optional<std::string> contents = ReadRegularFile(path);
    std::vector<std::optional<std::string>> values(keys.size());
    // A file that cannot be read leaves every value empty. Each text is then set to "" and each
    // number and flag to 0.
    if (contents)
        values = FindProfileValues(*contents, keys);
    for (std::optional<std::string>& value : values)
        if (value)
            value = WithinReadLimit(std::move(*value));
    const std::size_t keyCount = std::size(SettingsTable);
    for (std::size_t i = 0; i < keyCount; ++i) {
        const SettingKeyInfo& entry = SettingsTable[i];
        switch (entry.ValueKind) {
        case SettingKeyInfo::Text:
            controls.SetText(entry.Key, values[i].value_or(""));
            break;
        case SettingKeyInfo::Integer:
            controls.SetInteger(entry.Key, IntegerValue(values[i]));
            break;
        case SettingKeyInfo::Flag:
            controls.SetFlag(entry.Key, IntegerValue(values[i]) != 0);
            break;
        }
    }
    // Option values sit after the keyCount table values because their keys were pushed in that
    // order. With 12 keys and one option, the option is values[12].
    for (std::size_t i = 0; i < std::size(JobOptionsTable); ++i)
        controls.SetOption(JobOptionsTable[i].Option, IntegerValue(values[keyCount + i]) != 0);
    std::vector<std::string> skipped;
    // The environment is parsed from the same text. Whatever the parser reports in `skipped` goes
    // to the controls together with the environment.
    const JobEnvironment environment = ReadJobEnvironment(contents.value_or(""), skipped);
    controls.SetEnvironment(environment, skipped);
    controls.SetCaption(CaptionFor(path));
    return notice;
}

namespace {

// The options to store: one turned on always, one turned off only over a key that is
// there (a file whose options were never turned on keeps its bytes), one its holder does
// not keep never.
void AddOptionEntries(const std::string& path, SettingsControls& controls,
                      std::vector<ProfileEntry>& entries) {
    for (const JobOptionInfo& option : JobOptionsTable) {
        const std::optional<bool> value = controls.GetOption(option.Option);
        // For an option the holder does not keep, the file's key, if there is one, keeps whatever
        // it had.
        if (!value)
            continue;
        if (!*value && !ReadProfileString(option.Section, option.Name, path))
            continue;
        entries.push_back({option.Section, option.Name, *value ? "1" : "0"});
    }
}

} // namespace

namespace {

// The holder's environment, refused before the file is touched when it cannot be stored.
std::optional<JobEnvironment> EnvironmentToWrite(SettingsControls& controls) {
    std::optional<JobEnvironment> environment = controls.GetEnvironment();
    if (environment) {
        // An empty problem text means the environment can be stored. Any other text becomes the
        // exception's message.
        const std::string problem = JobEnvironmentProblem(*environment);
        if (!problem.empty())
            throw EEnvironmentValueException(problem + " のため保存できません");
    }
    return environment;
}

std::vector<ProfileEntry> KeyEntries(SettingsControls& controls) {
    std::vector<ProfileEntry> entries;
    for (const SettingKeyInfo& entry : SettingsTable)
        entries.push_back({entry.Section, entry.Name, ValueToWrite(entry, controls)});
    // entries was filled from SettingsTable in order, so index i names the same key in both. Every
    // value is collected before any is checked, and the first bad one throws.
    for (std::size_t i = 0; i < entries.size(); ++i)
        RefuseWhatCannotBeReadBack(SettingsTable[i], entries[i].Value);
    return entries;
}

} // namespace

std::string NewSettingsFileText(SettingsControls& controls) {
    std::vector<ProfileEntry> entries = KeyEntries(controls);
    // A new file has no option keys: only the options that are on are written.
    for (const JobOptionInfo& option : JobOptionsTable) {
        // An option the holder does not keep counts as off here and is left out.
        if (controls.GetOption(option.Option).value_or(false))
            entries.push_back({option.Section, option.Name, "1"});
    }
    const std::optional<JobEnvironment> environment = EnvironmentToWrite(controls);
    // The entries are set into empty text, so the new file holds only these keys plus the
    // environment lines.
    const std::string text = WithProfileValues("", entries);
    return environment ? WithJobEnvironment(text, *environment) : text;
}

std::string SaveSettings(const std::string& path, SettingsControls& controls) {
    // Values are collected and checked before the file is looked at. A refused value therefore
    // leaves the file untouched and settles no interrupted save.
    std::vector<ProfileEntry> entries = KeyEntries(controls);
    // Keeping the file's other lines means reading it whole.
    if (IsOverSizeLimit(path))
        throw ESettingsFileTooLarge(path);
    const std::string notice = SettleInterruptedSave(path);
    const std::optional<JobEnvironment> environment = EnvironmentToWrite(controls);
    AddOptionEntries(path, controls, entries);
    // Given a text, returns it with the environment lines added when the holder has an
    // environment, and unchanged otherwise. WriteProfileStrings takes it as its third argument.
    const auto withEnvironment = [&environment](const std::string& text) {
        return environment ? WithJobEnvironment(text, *environment) : text;
    };
    // A failed write throws here, so the caption changes only after a successful write.
    if (!WriteProfileStrings(entries, path, withEnvironment))
        throw EIniFileException(path);
    controls.SetCaption(CaptionFor(path));
    return notice;
}
