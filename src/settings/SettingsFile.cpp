#include "SettingsFile.h"

#include "ProfileFile.h"

#include <string>

EIniFileException::EIniFileException(const std::string& path)
    : std::runtime_error(path + " に書き込めません") {}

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

namespace {

std::string CaptionFor(const std::string& path) {
    return "Velbrask - " + path;
}

// Missing keys and rejected texts read as 0.
std::int32_t ReadInteger(const SettingKeyInfo& entry, const std::string& path) {
    std::optional<std::string> text = ReadProfileString(entry.Section, entry.Name, path);
    if (!text)
        return 0;
    return ParseProfileInteger(*text).value_or(0);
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

} // namespace

void LoadSettings(const std::string& path, SettingsControls& controls) {
    for (const SettingKeyInfo& entry : SettingsTable) {
        switch (entry.ValueKind) {
        case SettingKeyInfo::Text:
            controls.SetText(entry.Key,
                             ReadProfileString(entry.Section, entry.Name, path).value_or(""));
            break;
        case SettingKeyInfo::Integer:
            controls.SetInteger(entry.Key, ReadInteger(entry, path));
            break;
        case SettingKeyInfo::Flag:
            controls.SetFlag(entry.Key, ReadInteger(entry, path) != 0);
            break;
        }
    }
    controls.SetCaption(CaptionFor(path));
}

void SaveSettings(const std::string& path, SettingsControls& controls) {
    for (const SettingKeyInfo& entry : SettingsTable) {
        if (!WriteProfileString(entry.Section, entry.Name, ValueToWrite(entry, controls), path))
            throw EIniFileException(path);
    }
    controls.SetCaption(CaptionFor(path));
}
