/*
 * Gives key-based access to one JobSettings object, job_: a switch maps each text key or flag key
 * to a pointer to its field, the two mode integers go through job_'s own accessors, and the color
 * option and the environment are read and written directly. A getter given a key it does not
 * handle returns empty text, false, 0 or no value, and the matching setter does nothing, so any
 * key may be passed to any getter or setter.
 */
#include "JobSettings.h"
#include "SettingsFile.h"

namespace {

// Returns null for any key other than the six text keys; GetText and SetText both use that null to
// skip keys that are not text.
std::string* TextField(JobSettings& job, SettingKey key) {
    switch (key) {
    case SettingKey::ExeFile:
        return &job.ExeFile;
    case SettingKey::Para:
        return &job.Para;
    case SettingKey::ParaFile:
        return &job.ParaFile;
    case SettingKey::InputFile:
        return &job.InputFile;
    case SettingKey::OutputFile:
        return &job.OutputFile;
    case SettingKey::Folder:
        return &job.Folder;
    default:
        return nullptr;
    }
}

// Returns null for every key but the four full-path keys, so a text or mode key never reaches a
// bool field.
bool* FlagField(JobSettings& job, SettingKey key) {
    switch (key) {
    case SettingKey::FullPathExeFile:
        return &job.FullPathExeFile;
    case SettingKey::FullPathParaFile:
        return &job.FullPathParaFile;
    case SettingKey::FullPathInputFile:
        return &job.FullPathInputFile;
    case SettingKey::FullPathOutputFile:
        return &job.FullPathOutputFile;
    default:
        return nullptr;
    }
}

} // namespace

std::string JobSettingsControls::GetText(SettingKey key) {
    std::string* field = TextField(job_, key);
    return field ? *field : std::string();
}

void JobSettingsControls::SetText(SettingKey key, const std::string& value) {
    if (std::string* field = TextField(job_, key))
        *field = value;
}

int JobSettingsControls::GetInteger(SettingKey key) {
    if (key == SettingKey::OutMode)
        return job_.OutMode();
    if (key == SettingKey::InMode)
        return job_.InMode();
    return 0;
}

// The choices keep themselves within -1 ... 1, as the radio groups do.
void JobSettingsControls::SetInteger(SettingKey key, std::int32_t value) {
    if (key == SettingKey::OutMode)
        job_.SetOutMode(value);
    else if (key == SettingKey::InMode)
        job_.SetInMode(value);
}

bool JobSettingsControls::GetFlag(SettingKey key) {
    bool* field = FlagField(job_, key);
    return field && *field;
}

void JobSettingsControls::SetFlag(SettingKey key, bool value) {
    if (bool* field = FlagField(job_, key))
        *field = value;
}

std::optional<bool> JobSettingsControls::GetOption(JobOption option) {
    if (option == JobOption::Color)
        return job_.Color;
    return std::nullopt;
}

void JobSettingsControls::SetOption(JobOption option, bool value) {
    if (option == JobOption::Color)
        job_.Color = value;
}

std::optional<JobEnvironment> JobSettingsControls::GetEnvironment() {
    return job_.Environment;
}

// Sets the environment and the Skipped list in one call, so the Skipped list that is kept matches
// the environment set with it.
void JobSettingsControls::SetEnvironment(const JobEnvironment& environment,
                                         const std::vector<std::string>& skipped) {
    job_.Environment = environment;
    Skipped = skipped;
}
